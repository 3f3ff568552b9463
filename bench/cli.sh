#!/usr/bin/env bash
# Times the interpolate tool on a mix of requests read from standard input and written to
# a file, on one thread and on all the processors it may use, against interpolate_baseline
# doing the same work the obvious way (getline, strtold, printf). Runs alternate among the
# three; the median of each is reported, then one line of a million characters through
# the tool.
# Budgets, as the tool's time over the baseline's: at most 0.40 with --jobs 1; at most 0.15
# with --jobs on four or more processors (with fewer the ratio is printed, not held).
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
for program in "$tool" "$baseline" "$build/bench/write_requests" "$build/bench/budget_line"; do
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

processors=$(nproc)
single=()
parallel=()
theirs=()
for ((run = 0; run < runs; ++run)); do
  single+=("$(nanoseconds "$tool" --separator . --jobs 1)")
  parallel+=("$(nanoseconds "$tool" --separator .)")
  theirs+=("$(nanoseconds "$baseline")")
done
singleTime=$(printf '%s\n' "${single[@]}" | median)
parallelTime=$(printf '%s\n' "${parallel[@]}" | median)
theirTime=$(printf '%s\n' "${theirs[@]}" | median)

awk -v n="$requests" -v runs="$runs" -v p="$processors" -v a="$singleTime" -v c="$parallelTime" \
  -v b="$theirTime" 'BEGIN {
  printf "interpolate --jobs 1:  %.3f s, %.0f requests/s (%d requests, median of %d runs)\n", a / 1e9, n / a * 1e9, n, runs
  printf "interpolate (%d jobs): %.3f s, %.0f requests/s\n", p, c / 1e9, n / c * 1e9
  printf "interpolate_baseline:  %.3f s, %.0f requests/s\n", b / 1e9, n / b * 1e9
}'
print_ratio "interpolate --jobs 1 / baseline, time" \
  "$(awk -v a="$singleTime" -v b="$theirTime" 'BEGIN { print a / b }')" 0.40
parallelRatio=$(awk -v a="$parallelTime" -v b="$theirTime" 'BEGIN { print a / b }')
if ((processors >= 4)); then
  print_ratio "interpolate --jobs $processors / baseline, time" "$parallelRatio" 0.15
else
  echo "interpolate --jobs $processors / baseline, time: $parallelRatio (no budget below 4 processors)"
fi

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
