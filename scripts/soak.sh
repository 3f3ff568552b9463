#!/usr/bin/env bash
# Runs the window's suites round after round while every processor is kept busy, as on a
# shared machine or CI runner under load; run it after changing a window test.
#
#   scripts/soak.sh [--rounds N] [--build DIR]   (default: 10 rounds, build/default)
#
# One CPU burner per processor runs throughout. Every round is
# `ctest -R '^(ui|app)\.' -LE long -j4` (a `long` test is a soak of its own, run by hand); the
# first round that fails stops the run with its output and exit status 1.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=10
build=build/default
while (($#)); do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "usage: $0 [--rounds N] [--build DIR]" >&2; exit 2 ;;
  esac
done
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "$0: --rounds takes a positive number" >&2; exit 2; }
[[ -f $build/CTestTestfile.cmake ]] || { echo "$0: no tests in $build; build it first" >&2; exit 2; }

burners=()
cleanup() {
  ((${#burners[@]})) && kill "${burners[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
for ((i = 0; i < $(nproc); ++i)); do
  sh -c 'while :; do :; done' &
  burners+=($!)
done
echo "soak: ${#burners[@]} burners, $rounds rounds of the window's suites in $build"

for ((round = 1; round <= rounds; ++round)); do
  start=$SECONDS
  if ! ctest --test-dir "$build" -R '^(ui|app)\.' -LE long -j4 --output-on-failure >"$build/soak.log" 2>&1; then
    cat "$build/soak.log"
    echo "soak: round $round of $rounds FAILED (after $((round - 1)) passed)" >&2
    exit 1
  fi
  echo "soak: round $round of $rounds passed in $((SECONDS - start)) s"
done
echo "soak: $rounds rounds passed"
