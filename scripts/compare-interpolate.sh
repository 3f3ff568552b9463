#!/usr/bin/env bash
# Runs the same random requests through two builds of interpolate, with each decimal
# separator, and fails on the first line where their outputs differ. The requests are the
# tests' nasty cases, written by oracle_cli_cases (CLI_CASES, by default the default build's).
# Usage: compare-interpolate.sh LINES REFERENCE CANDIDATE...
#   CANDIDATE... is a command, e.g. "qemu-aarch64 -L /usr/aarch64-linux-gnu build/aarch64/tools/interpolate".
set -euo pipefail
lines=$1
reference=$2
shift 2
candidate=("$@")
cases=${CLI_CASES:-$(dirname "$0")/../build/default/tests/oracle/oracle_cli_cases}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seed=1
for separator in , .; do
  "$cases" requests "$seed" "$lines" "$separator" >"$work/requests"
  seed=$((seed + 1))
  "$reference" -s "$separator" <"$work/requests" >"$work/expected"
  "${candidate[@]}" -s "$separator" <"$work/requests" >"$work/actual"
  if ! cmp -s "$work/expected" "$work/actual"; then
    line=$(cmp "$work/expected" "$work/actual" | sed -E 's/.* line ([0-9]+).*/\1/' || true)
    echo "compare-interpolate: outputs differ with separator '$separator' at line $line" >&2
    echo "  request:   $(sed -n "${line}p" "$work/requests" | cut -c1-300)" >&2
    echo "  reference: $(sed -n "${line}p" "$work/expected")" >&2
    echo "  candidate: $(sed -n "${line}p" "$work/actual")" >&2
    exit 1
  fi
done
echo "compare-interpolate: $((2 * lines)) requests, identical output (${candidate[*]})"
