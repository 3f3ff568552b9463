#!/usr/bin/env bash
# Times the interpolate tool on a mix of requests read from standard input and written to
# a file, on one thread and on all the processors it may use, against interpolate_baseline
# doing the same work the obvious way (getline, strtold, printf), and on all the processors
# through a pipe from cat. Runs alternate among the four, and each ratio is the median of the
# rounds' own ratios, so that a slow spell of the shared machine weighs on both sides of a
# round alike; then one line of a million characters through the tool, one request with the default jobs
# against --jobs 1, and the time and peak memory of lines of 20 MB.
# Budgets, as the tool's time over the baseline's: at most 0.40 with --jobs 1; at most 0.15
# with --jobs on four or more processors (with fewer the ratio is printed, not held); through
# a pipe, at most 1.50 times the time from the file on all the processors. One
# request on standard input with the default jobs: at most 1.20 times --jobs 1 (medians of
# 101 interleaved runs). Lines of 20 MB, each quoted back in its answer, from a file to
# /dev/null: at most 3 times what cat takes to read the same file to /dev/null, with --jobs 1
# and the default (medians of R interleaved rounds; the file is written one line a write and
# read once before, so that both read it from the page cache as it lies there); peak resident memory at most 106,000 KiB
# (twice the longest line, 64 MiB, the program) with --jobs 1, 4 and the default.
#
# Usage: bench/cli.sh [--requests N] [--runs R] [--long-lines L] [BUILD_DIR]
#   defaults: a million requests, 15 runs each, 40 long lines, build/default
set -euo pipefail
source "$(dirname "$0")/stats.sh"

requests=1000000
runs=15
longLines=40
while [[ $# -gt 0 && $1 == --* ]]; do
  case $1 in
    --requests) requests=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --long-lines) longLines=$2; shift 2 ;;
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

# Nanoseconds taken by one run of the command, its output going to a file; its input from
# the file, or through a pipe from cat when the first argument is --piped.
nanoseconds() {
  local start end
  start=$(date +%s%N)
  if [[ $1 == --piped ]]; then
    shift
    cat "$work/requests.tsv" | "$@" >"$work/out.txt"
  else
    "$@" <"$work/requests.tsv" >"$work/out.txt"
  fi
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
piped=()
theirs=()
for ((run = 0; run < runs; ++run)); do
  single+=("$(nanoseconds "$tool" --separator . --jobs 1)")
  parallel+=("$(nanoseconds "$tool" --separator .)")
  piped+=("$(nanoseconds --piped "$tool" --separator .)")
  theirs+=("$(nanoseconds "$baseline")")
done
# ratio_of A B: the median over the rounds of A's time over B's, the arrays named.
ratio_of() {
  local -n over=$1 under=$2
  paste -d' ' <(printf '%s\n' "${over[@]}") <(printf '%s\n' "${under[@]}") | median_of_ratios
}
singleTime=$(printf '%s\n' "${single[@]}" | median)
parallelTime=$(printf '%s\n' "${parallel[@]}" | median)
pipedTime=$(printf '%s\n' "${piped[@]}" | median)
theirTime=$(printf '%s\n' "${theirs[@]}" | median)

awk -v n="$requests" -v runs="$runs" -v p="$processors" -v a="$singleTime" -v c="$parallelTime" \
  -v d="$pipedTime" -v b="$theirTime" 'BEGIN {
  printf "interpolate --jobs 1:  %.3f s, %.0f requests/s (%d requests, median of %d runs)\n", a / 1e9, n / a * 1e9, n, runs
  printf "interpolate (%d jobs): %.3f s, %.0f requests/s\n", p, c / 1e9, n / c * 1e9
  printf "cat | interpolate (%d jobs): %.3f s, %.0f requests/s\n", p, d / 1e9, n / d * 1e9
  printf "interpolate_baseline:  %.3f s, %.0f requests/s\n", b / 1e9, n / b * 1e9
}'
print_ratio "interpolate --jobs 1 / baseline, time" "$(ratio_of single theirs)" 0.40
parallelRatio=$(ratio_of parallel theirs)
if ((processors >= 4)); then
  print_ratio "interpolate --jobs $processors / baseline, time" "$parallelRatio" 0.15
else
  echo "interpolate --jobs $processors / baseline, time: $parallelRatio (no budget below 4 processors)"
fi
print_ratio "cat | interpolate --jobs $processors / from the file, time" \
  "$(ratio_of piped parallel)" 1.50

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

# One request on standard input, as a script calling the tool once per request does: the
# default may start no threads for it.
printf '0\t5\t10\t0\t100\n' >"$work/one.tsv"
oneDefault=()
oneSingle=()
for ((run = 0; run < 101; ++run)); do
  start=$(date +%s%N)
  "$tool" --separator . <"$work/one.tsv" >/dev/null
  end=$(date +%s%N)
  oneDefault+=($((end - start)))
  start=$(date +%s%N)
  "$tool" --separator . --jobs 1 <"$work/one.tsv" >/dev/null
  end=$(date +%s%N)
  oneSingle+=($((end - start)))
done
oneDefaultTime=$(printf '%s\n' "${oneDefault[@]}" | median)
oneSingleTime=$(printf '%s\n' "${oneSingle[@]}" | median)
awk -v a="$oneDefaultTime" -v b="$oneSingleTime" 'BEGIN {
  printf "interpolate, one request: %.2f ms with the default jobs, %.2f ms with --jobs 1 (medians of 101 runs)\n", a / 1e6, b / 1e6
}'
print_ratio "interpolate, one request, default jobs / --jobs 1, time" \
  "$(ratio_of oneDefault oneSingle)" 1.20

# Lines of 20 MB that fail and are quoted back whole: the time, against reading them alone,
# and the peak memory, which grows with the longest line, not with the number of lines or
# of jobs.
# The file is written one line a write and read once before it is timed: how a file was
# written (a write a line, or the small writes of a pipe) changes how fast the kernel gives it
# back from its page cache by more than twice, for cat as for the tool.
{
  printf '0\t1\t1\t0\t'
  head -c 20000000 /dev/zero | tr '\0' 7
  printf 'x\n'
} >"$work/line.tsv"
for ((line = 0; line < longLines; ++line)); do
  dd if="$work/line.tsv" bs=32M status=none
done >"$work/long.tsv"
rm "$work/line.tsv"
cat "$work/long.tsv" >/dev/null
# Nanoseconds taken by one run of the command on the long lines, to /dev/null.
longNanoseconds() {
  local start end
  start=$(date +%s%N)
  "$@" <"$work/long.tsv" >/dev/null
  end=$(date +%s%N)
  echo $((end - start))
}
longCat=()
longSingle=()
longDefault=()
for ((run = 0; run < runs; ++run)); do
  longCat+=("$(longNanoseconds cat)")
  longSingle+=("$(longNanoseconds "$tool" --separator . --jobs 1)")
  longDefault+=("$(longNanoseconds "$tool" --separator .)")
done
longCatTime=$(printf '%s\n' "${longCat[@]}" | median)
longSingleTime=$(printf '%s\n' "${longSingle[@]}" | median)
longDefaultTime=$(printf '%s\n' "${longDefault[@]}" | median)
awk -v l="$longLines" -v runs="$runs" -v c="$longCatTime" -v a="$longSingleTime" \
  -v d="$longDefaultTime" 'BEGIN {
  printf "%d lines of 20 MB to /dev/null: cat %.3f s, interpolate --jobs 1 %.3f s, default jobs %.3f s (medians of %d runs)\n", l, c / 1e9, a / 1e9, d / 1e9, runs
}'
print_ratio "interpolate --jobs 1, lines of 20 MB / cat, time" "$(ratio_of longSingle longCat)" 3.00
print_ratio "interpolate, default jobs, lines of 20 MB / cat, time" \
  "$(ratio_of longDefault longCat)" 3.00

for jobs in 1 4 default; do
  jobsOption=(--jobs "$jobs")
  [[ $jobs == default ]] && jobsOption=()
  /usr/bin/time -f %M -o "$work/peak" "$tool" --separator . "${jobsOption[@]}" <"$work/long.tsv" \
    | wc -l >"$work/answers"
  if [[ $(cat "$work/answers") -ne $longLines ]]; then
    echo "cli.sh: $longLines lines of 20 MB gave $(cat "$work/answers") answers with --jobs $jobs" >&2
    exit 1
  fi
  peak=$(cat "$work/peak")
  echo "interpolate --jobs $jobs, $longLines lines of 20 MB: peak memory $peak KiB"
  print_ratio "interpolate --jobs $jobs, lines of 20 MB, peak memory / 106,000 KiB" \
    "$(awk -v a="$peak" 'BEGIN { print a / 106000 }')" 1.00
done
