#!/usr/bin/env bash
# Sets up, builds and runs every test: the format check, then the whole suite on each
# build variant. --quick: the default build alone.
set -euo pipefail
cd "$(dirname "$0")"

presets=(default asan)
if [[ ${1:-} == --quick ]]; then
  presets=(default)
fi

scripts/install-deps.sh build test package
scripts/install-deps.sh bench
scripts/check-format.sh

for preset in "${presets[@]}"; do
  echo "=== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
