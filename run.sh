#!/usr/bin/env bash
# Sets up, builds and starts the calculator: the program and the module it loads in a GNOME
# session, none of the tests or benchmarks.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh build gui
cmake --preset default >/dev/null
cmake --build --preset default --target interpolation
exec build/default/app/interpolation "$@"
