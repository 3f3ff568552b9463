#!/usr/bin/env bash
# Usage: man-pages.sh INTERPOLATE PAGE...
# The pages format without a warning, and the first, the page of INTERPOLATE, documents
# every option that the program's --help lists.
set -euo pipefail
program=$1
shift
here=$(dirname "$0")
for page in "$@"; do
  "$here/silent.sh" groff -k -Tutf8 -man -ww -z "$page"
done

missing=0
while read -r option; do
  # roff writes a hyphen in an option as \-
  if ! grep -qF -- "${option//-/\\-}" "$1"; then
    echo "$1 does not mention $option from '$program --help'" >&2
    missing=1
  fi
done < <("$program" --help | grep -E '^ +-' | grep -oE '(^|[ ,])--?[a-z][-a-z]*' | tr -d ' ,')
exit $missing
