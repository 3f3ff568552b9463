#!/usr/bin/env bash
# Sets up, builds and starts the calculator.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh build gui
cmake --preset default >/dev/null
cmake --build --preset default
exec build/default/app/interpolation "$@"
