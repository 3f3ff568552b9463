#!/usr/bin/env bash
# Usage: run-builds.sh RUN_SH BUILD_DIR
# What run.sh builds is what it starts: building its targets (as the Ninja build in BUILD_DIR
# would) makes the program it runs and the module the program opens in a GNOME session, and
# nothing of the tests or benchmarks.
set -euo pipefail
run_sh=$1
build=$2

build_line=$(grep -E '^cmake --build ' "$run_sh") ||
  { echo "$run_sh builds nothing with cmake --build" >&2; exit 1; }
read -ra words <<<"$build_line"
targets=()
for ((i = 0; i < ${#words[@]}; ++i)); do
  [[ ${words[i]} == --target ]] && targets+=("${words[i + 1]}")
done
((${#targets[@]})) || { echo "$run_sh builds every target: $build_line" >&2; exit 1; }

commands=$(ninja -C "$build" -t commands "${targets[@]}")
status=0
for needed in app/interpolation lib/interpolation/libinterpolation-region-gnome.so; do
  grep -qE -- "-o $needed( |$)" <<<"$commands" ||
    { echo "building ${targets[*]} makes no $needed" >&2; status=1; }
done
if extra=$(grep -oE -- "-o (tests|bench|fuzz)/[^ ]*" <<<"$commands"); then
  echo "building ${targets[*]} makes what run.sh does not start:" >&2
  echo "$extra" >&2
  status=1
fi
grep -qE '^exec build/default/app/interpolation ' "$run_sh" ||
  { echo "$run_sh does not start build/default/app/interpolation" >&2; status=1; }
exit $status
