#!/usr/bin/env bash
# Usage: screenshots.sh METAINFO SOURCE_DIR
# Every screenshot of the software-centre entry is a PNG in the source tree, at the path its
# address names after the branch ("/main/"), so that publishing the tree publishes it.
set -euo pipefail
metainfo=$1
source_dir=$2
mapfile -t images < <(grep -oE '<image[^>]*>[^<]*</image>' "$metainfo" | sed -E 's/<[^>]*>//g')
if [[ ${#images[@]} -eq 0 ]]; then
  echo "$metainfo: no screenshot" >&2
  exit 1
fi
status=0
for image in "${images[@]}"; do
  path=${image#*/main/}
  if [[ $path == "$image" || ! -f $source_dir/$path ||
    $(file -b --mime-type "$source_dir/$path") != image/png ]]; then
    echo "$metainfo: $image is not a PNG of the source tree at /main/<path>" >&2
    status=1
  fi
done
exit $status
