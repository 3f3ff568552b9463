#!/usr/bin/env bash
# Sets up, builds and starts the calculator.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh build
cmake --preset default >/dev/null
cmake --build --preset default
exec build/default/tools/interpolate "$@"
