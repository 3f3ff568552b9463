#!/usr/bin/env bash
# Sets up, builds and runs every test: the format check, then the whole suite on each
# build variant, then native against portable and aarch64 builds of interpolate. The tsan
# build runs the command-line program's tests alone: the whole suite under ThreadSanitizer
# would take many times as long, and the program is where the threads are.
# --quick: the quick build alone (the core's asserts checked, no benchmarks).
set -euo pipefail
cd "$(dirname "$0")"

presets=(default asan tsan portable aarch64 fuzz)
groups=(build gui test guitest package cross fuzz bench)
if [[ ${1:-} == --quick ]]; then
  presets=(quick)
  groups=(build gui test guitest package)
fi

scripts/install-deps.sh "${groups[@]}"
scripts/check-format.sh

for preset in "${presets[@]}"; do
  echo "=== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
  if [[ $preset == tsan ]]; then
    grep -ho 'threads besides the reader with -j [0-9]*: [0-9]*' build/tsan/Testing/Temporary/LastTest.log |
      sed 's/^/tsan: /'
  fi
  if [[ $preset == fuzz ]]; then
    grep -ho -e 'Done [0-9]* runs in [0-9]* second(s)' -e 'line loop: .*' \
      build/fuzz/Testing/Temporary/LastTest.log | sed 's/^/fuzz: /'
  fi
done

if [[ ${1:-} != --quick ]]; then
  echo "=== native, portable and aarch64 interpolate agree"
  scripts/compare-interpolate.sh 500000 build/default/tools/interpolate build/portable/tools/interpolate
  scripts/compare-interpolate.sh 100000 build/default/tools/interpolate \
    qemu-aarch64 -L /usr/aarch64-linux-gnu build/aarch64/tools/interpolate
fi
