#!/usr/bin/env bash
# Usage: verdicts.sh BUDGET_LINE
# The benchmark scripts' own verdicts: their median, the printer of a figure against its
# budget (BUDGET_LINE, the build's budget_line), and bench/startup.sh and bench/bigfield.sh
# run on a build folder of stand-ins that print chosen figures, so that a figure over its
# budget must read OVER BUDGET and one within it ok, in a comma locale too.
set -uo pipefail
budget_line=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
bench=$root/bench

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# expect_line OUTPUT LINE: OUTPUT holds LINE whole.
expect_line() {
  grep -qxF -- "$2" <<<"$1" || fail "no line '$2' in:"$'\n'"$1"
}

# in_comma_locale COMMAND...: as a user of a comma locale runs it.
in_comma_locale() {
  "$root/scripts/in-locale.sh" ru_RU.UTF-8 "$@"
}

# The median, as the scripts take it, in a script of its own that sources stats.sh.
printf '#!/usr/bin/env bash\nsource "%s/stats.sh"\nmedian\n' "$bench" >"$scratch/median.sh"
chmod +x "$scratch/median.sh"
median_of() {
  printf '%s\n' "$@" | in_comma_locale "$scratch/median.sh"
}
while read -r expected numbers; do
  read -ra values <<<"$numbers"
  got=$(median_of "${values[@]}")
  [[ $got == "$expected" ]] || fail "median of ${values[*]}: $got, not $expected"
done <<'TABLE'
7 7
9 10 9 1
2.5 4 1 3 2
0.375 0.5 0.25
12.5 100 12 13 0.5
TABLE
if got=$(in_comma_locale "$scratch/median.sh" </dev/null 2>&1); then
  fail "median of nothing: '$got', not an error"
fi

# The printer: its verdict at, above and below the budget, in both senses; without a budget,
# the figure alone.
while IFS='|' read -r figure budget sense expected; do
  got=$("$budget_line" what "$figure" $budget $sense)
  [[ $got == "what: $expected" ]] || fail "budget_line $figure $budget $sense: '$got'"
done <<'TABLE'
1.5|||1.500
1.1|1.10||1.100 (budget: at most 1.1)  ok
1.1004|1.10||1.100 (budget: at most 1.1)  OVER BUDGET
0.4|0.40||0.400 (budget: at most 0.4)  ok
100.5|100||100.500 (budget: at most 100)  OVER BUDGET
2|2|at-least|2.000 (budget: at least 2)  ok
1.999|2|at-least|1.999 (budget: at least 2)  OVER BUDGET
TABLE
for figure in 0,5 '' 1x; do
  if "$budget_line" what "$figure" 1 >/dev/null 2>&1; then
    fail "budget_line took '$figure' for a number"
  fi
done

# A build folder of stand-ins: the real printer, and programs that print the figures given
# them in $scratch/figures, one line a call for each program named.
build=$scratch/build
mkdir -p "$build/bench" "$build/app"
ln -s "$(realpath "$budget_line")" "$build/bench/budget_line"
printf '#!/bin/sh\nexit 0\n' >"$build/bench/minimal_window"
cp "$build/bench/minimal_window" "$build/app/interpolation"
cat >"$build/bench/measure_startup" <<'STANDIN'
#!/bin/sh
# Prints the next line of the figures for the program named, as measure_startup would.
name=$(basename "$1")
count=$(cat "$FIGURES/$name.count" 2>/dev/null || echo 0)
count=$((count + 1))
echo "$count" >"$FIGURES/$name.count"
sed -n "${count}p" "$FIGURES/$name"
STANDIN
cat >"$build/bench/big_field" <<'STANDIN'
#!/bin/sh
# Prints every sample of one run, as big_field would.
cat "$FIGURES/big_field"
STANDIN
cp "$build/bench/minimal_window" "$build/bench/clipboard_owner"
chmod +x "$build/bench/"* "$build/app/interpolation"
export FIGURES=$scratch/figures

# startup.sh ROWS_MINIMAL ROWS_CALCULATOR: the plain session over three runs, after a warm-up
# run of each.
startup() {
  rm -rf "$FIGURES"
  mkdir -p "$FIGURES"
  printf '%s\n' "$1" | tr ';' '\n' >"$FIGURES/minimal_window"
  printf '%s\n' "$2" | tr ';' '\n' >"$FIGURES/interpolation"
  in_comma_locale "$bench/startup.sh" --runs 3 --desktop plain "$build" 2>&1
}
# Each row: the map's milliseconds, the first frame's, KiB, GIO mapped, the first frame the
# settled one. The warm-up runs are not counted, and each figure is the median of the three
# pairs' ratios, not the ratio of the two medians (which would read 1.137 for the first frame).
frame="  plain: calculator / minimal window, start-up to the first frame"
map="  plain: calculator / minimal window, start-up to the map (no budget)"
memory="  plain: calculator / minimal window, peak memory"
gio="  plain: GLib object system, GIO or dconf mapped in the calculator"
settled="  plain: the calculator's first painted frame its settled one, share of the launches"
out=$(startup "1 1 1 0 1;8.0 10.0 1000 0 1;20.0 30.0 3000 0 1;8.2 10.2 1000 0 1" \
  "1 1 1 1 0;9.0 11.5 1100 0 1;9.5 11.6 1090 0 1;40.0 40.0 4000 0 1")
expect_line "$out" "$frame: 1.150 (budget: at most 1.1)  OVER BUDGET"
expect_line "$out" "$map: 1.125"
expect_line "$out" "$memory: 1.100 (budget: at most 1.1)  ok"
expect_line "$out" "$gio: in 0 of 3 runs  ok"
expect_line "$out" "$settled: 1.000 (budget: at least 0.95)  ok"
out=$(startup "1 1 1 0 1;8.0 10.0 1000 0 1;8.0 10.0 1000 0 1;8.0 10.0 1000 0 1" \
  "1 1 1 0 1;9.0 10.9 1120 0 1;9.0 11.0 1120 1 0;9.0 11.1 1120 0 1")
expect_line "$out" "$frame: 1.100 (budget: at most 1.1)  ok"
expect_line "$out" "$map: 1.125"
expect_line "$out" "$memory: 1.120 (budget: at most 1.1)  OVER BUDGET"
expect_line "$out" "$gio: in 1 of 3 runs  FAILED"
expect_line "$out" "$settled: 0.667 (budget: at least 0.95)  OVER BUDGET"

# bigfield.sh: each measure's median over every sample, judged against its own budget.
mkdir -p "$FIGURES"
cat >"$FIGURES/big_field" <<'SAMPLES'
paste_peak 151
paste_stays 59.5
drop_peak 149
drop_stays 60.5
input_method_peak 150
input_method_stays 1
assistive_peak 1
assistive_stays 61
idle 0.5
idle 1.5
idle 2.5
key 99
field_click 101
click 999
details 1001
details_idle 0.9
details_key 100.5
box_stays 10.5
SAMPLES
out=$(in_comma_locale "$bench/bigfield.sh" --runs 1 --characters 100 "$build" 2>&1)
expect_line "$out" "a paste of the field's text, peak resident memory of the program, MB: 151.000 (budget: at most 150)  OVER BUDGET"
expect_line "$out" "a paste of the field's text, resident memory left above the window before it, MB: 59.500 (budget: at most 60)  ok"
expect_line "$out" "a drop of the field's text, peak resident memory of the program, MB: 149.000 (budget: at most 150)  ok"
expect_line "$out" "a drop of the field's text, resident memory left above the window before it, MB: 60.500 (budget: at most 60)  OVER BUDGET"
expect_line "$out" "the field's text from an input method, peak resident memory of the program, MB: 150.000 (budget: at most 150)  ok"
expect_line "$out" "the field's text inserted by assistive technology, resident memory left above the window before it, MB: 61.000 (budget: at most 60)  OVER BUDGET"
expect_line "$out" "idle with the field focused, processor ms per second: 1.500 (budget: at most 1)  OVER BUDGET"
expect_line "$out" "a typed key until the field is repainted, ms: 99.000 (budget: at most 100)  ok"
expect_line "$out" "a click in the field until it is repainted, ms: 101.000 (budget: at most 100)  OVER BUDGET"
expect_line "$out" "a click on Interpolate until the error box, ms: 999.000 (budget: at most 1000)  ok"
expect_line "$out" "a click on Show Details until the whole message is shown, ms: 1001.000 (budget: at most 1000)  OVER BUDGET"
expect_line "$out" "idle with the details open, processor ms per second: 0.900 (budget: at most 1)  ok"
expect_line "$out" "a key that scrolls the details until repainted, ms: 100.500 (budget: at most 100)  OVER BUDGET"
expect_line "$out" "the error box closed, resident memory left above the window before it, MB: 10.500 (budget: at most 10)  OVER BUDGET"

# A measure big_field did not print stops the script rather than pass as 0.
grep -v '^details_key ' "$FIGURES/big_field" >"$FIGURES/big_field.short"
mv "$FIGURES/big_field.short" "$FIGURES/big_field"
if out=$(in_comma_locale "$bench/bigfield.sh" --runs 1 --characters 100 "$build" 2>&1); then
  echo "FAIL bigfield.sh passed without the details_key figure: $out" >&2
  failures=$((failures + 1))
fi
expect_line "$out" "bigfield.sh: big_field printed no details_key"

((failures == 0)) || { echo "$failures failed" >&2; exit 1; }
echo "the benchmark scripts' verdicts hold"
