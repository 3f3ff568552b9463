#!/usr/bin/env bash
# Times the interpolate tool on a mix of requests read from standard input and written to
# a file, against interpolate_baseline doing the same work the obvious way (getline,
# strtold, printf). Runs alternate between the two; the median of each is reported, then
# one line of a million characters through the tool.
# Budget: the tool answers at least as many requests per second as the baseline.
#
# Usage: bench/cli.sh [--requests N] [--runs R] [BUILD_DIR]
#   defaults: a million requests, 5 runs each, build/default
set -euo pipefail
source "$(dirname "$0")/stats.sh"

requests=1000000
runs=5
while [[ $# -gt 0 && $1 == --* ]]; do
  case $1 in
    --requests) requests=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    *) echo "cli.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
done
build=${1:-$(dirname "$0")/../build/default}

tool=$build/tools/interpolate
baseline=$build/bench/interpolate_baseline
for program in "$tool" "$baseline" "$build/bench/write_requests"; do
  [[ -x $program ]] || { echo "cli.sh: $program is not built" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/write_requests" "$requests" >"$work/requests.tsv"

# Nanoseconds taken by one run of the command, its output going to a file.
nanoseconds() {
  local start end
  start=$(date +%s%N)
  "$@" <"$work/requests.tsv" >"$work/out.txt"
  end=$(date +%s%N)
  local lines
  lines=$(wc -l <"$work/out.txt")
  if [[ $lines -ne $requests ]]; then
    echo "cli.sh: $1 wrote $lines lines for $requests requests" >&2
    exit 1
  fi
  echo $((end - start))
}

ours=()
theirs=()
for ((run = 0; run < runs; ++run)); do
  ours+=("$(nanoseconds "$tool" --separator .)")
  theirs+=("$(nanoseconds "$baseline")")
done
oursTime=$(printf '%s\n' "${ours[@]}" | median)
theirTime=$(printf '%s\n' "${theirs[@]}" | median)

awk -v n="$requests" -v runs="$runs" -v a="$oursTime" -v b="$theirTime" 'BEGIN {
  printf "interpolate:          %.0f requests/s (%d requests, median of %d runs)\n", n / a * 1e9, n, runs
  printf "interpolate_baseline: %.0f requests/s\n", n / b * 1e9
}'
print_ratio "interpolate / baseline, requests per second" \
  "$(awk -v a="$oursTime" -v b="$theirTime" 'BEGIN { print b / a }')" 1.00 at-least

# One request whose X1 is a million digits: rejected, and the whole text quoted back.
digits=$(head -c 1000000 /dev/zero | tr '\0' 7)
printf '%s\t1\t2\t3\t4\n' "$digits" >"$work/large.tsv"
printf "EConvertError: '%s' is not a valid floating point value\n" "$digits" >"$work/expected.txt"
start=$(date +%s%N)
"$tool" --separator . <"$work/large.tsv" >"$work/large.txt"
end=$(date +%s%N)
if ! cmp -s "$work/expected.txt" "$work/large.txt"; then
  echo "cli.sh: the million-digit field was not quoted back whole" >&2
  exit 1
fi
awk -v ns=$((end - start)) 'BEGIN { printf "interpolate, one line with a 1000000-character field: %.1f ms\n", ns / 1e6 }'
