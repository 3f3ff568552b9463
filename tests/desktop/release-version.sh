#!/usr/bin/env bash
# Usage: release-version.sh VERSION METAINFO PAGE...
# The newest release of the software-centre entry and the version in the header of each
# manual page are the project's VERSION, so that a new release updates them all.
set -euo pipefail
version=$1
metainfo=$2
shift 2
status=0
newest=$(grep -oE '<release version="[^"]*"' "$metainfo" | head -n1 | cut -d'"' -f2)
if [[ $newest != "$version" ]]; then
  echo "$metainfo: newest release is '$newest', the project is $version" >&2
  status=1
fi
for page in "$@"; do
  if ! grep -qE "^\.TH .*\"interpolation $version\"" "$page"; then
    echo "$page: the .TH line does not name \"interpolation $version\"" >&2
    status=1
  fi
done
exit $status
