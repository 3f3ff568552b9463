#!/usr/bin/env bash
# Builds the calculator and photographs it on a private X display into
# app/desktop/screenshot.png, the picture of the README and the software centres. Run it
# again when the window changes, and commit the picture.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build gui guitest screenshot
cmake --preset default >/dev/null
cmake --build --preset default
/usr/bin/python3 scripts/screenshot.py build/default/app/interpolation app/desktop/screenshot.png
