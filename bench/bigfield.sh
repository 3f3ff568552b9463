#!/usr/bin/env bash
# A field of 10,000,000 characters in the calculator's window, under a private Xvfb with
# openbox: the memory its paste from another program's clipboard takes at its peak and leaves
# resident once settled, and the same for the text dropped into the field, given as an input
# method's finished text and inserted by assistive technology; the processor time the idle
# window takes while the field has the focus, the time a typed key and a click in the field
# take until the field is repainted, and the time from a click on "Интерполяция" until the
# error box is up, and in the box the time its details take to open, the processor time it
# takes with them open and a key that scrolls them (big_field measures from inside). Prints
# the medians of the runs against their budgets: each way in, the paste's and the others
# alike, at most 150 MB at its peak for the whole program and at most 60 MB left resident
# above the window before it, no processor time when idle (at most 1 ms a second), a key or a
# click within 100 ms, the box and its details within 1 s, and at most 10 MB left resident
# once the box has closed above the window before the click that raised it.
#
# Usage: bench/bigfield.sh [--runs N] [--characters N] [BUILD_DIR]
#        (defaults: 3 runs, 10,000,000 characters, build/default)
set -euo pipefail
source "$(dirname "$0")/stats.sh"

if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} ]]; then
  exec dbus-run-session -- "$0" "$@"
fi

runs=3
characters=10000000
while [[ $# -gt 0 && $1 == --* ]]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --characters) characters=$2; shift 2 ;;
    *) echo "bigfield.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
done
build=${1:-$(dirname "$0")/../build/default}
program=$build/bench/big_field
for built in "$program" "$build/bench/clipboard_owner" "$build/bench/budget_line"; do
  [[ -x $built ]] || { echo "bigfield.sh: $built is not built" >&2; exit 1; }
done

script=bigfield.sh
source "$(dirname "$0")/private-desktop.sh"
export XDG_RUNTIME_DIR=$work

for ((run = 0; run < runs; ++run)); do
  "$program" "$characters" >>"$work/runs" 2>>"$work/program.log" ||
    { echo "bigfield.sh: big_field failed" >&2; cat "$work/program.log" >&2; exit 1; }
done

# The median of one measure over every sample of every run.
measure() {
  awk -v name="$1" '$1 == name { print $2 }' "$work/runs" | median ||
    { echo "bigfield.sh: big_field printed no $1" >&2; exit 1; }
}
# One assignment a line, so that a measure missing stops the script.
declare -A peak stays
ways=(paste drop input_method assistive)
for way in "${ways[@]}"; do
  peak[$way]=$(measure "${way}_peak")
  stays[$way]=$(measure "${way}_stays")
done
idle=$(measure idle)
key=$(measure key)
field_click=$(measure field_click)
click=$(measure click)
details=$(measure details)
details_idle=$(measure details_idle)
details_key=$(measure details_key)
box_stays=$(measure box_stays)
printf "a field of %d characters, median of %d runs:\n" "$characters" "$runs"
declare -A named=([paste]="a paste of the field's text" [drop]="a drop of the field's text"
                  [input_method]="the field's text from an input method"
                  [assistive]="the field's text inserted by assistive technology")
for way in "${ways[@]}"; do
  print_ratio "${named[$way]}, peak resident memory of the program, MB" "${peak[$way]}" 150
  print_ratio "${named[$way]}, resident memory left above the window before it, MB" \
    "${stays[$way]}" 60
done
print_ratio "idle with the field focused, processor ms per second" "$idle" 1
print_ratio "a typed key until the field is repainted, ms" "$key" 100
print_ratio "a click in the field until it is repainted, ms" "$field_click" 100
print_ratio "a click on Interpolate until the error box, ms" "$click" 1000
print_ratio "a click on Show Details until the whole message is shown, ms" "$details" 1000
print_ratio "idle with the details open, processor ms per second" "$details_idle" 1
print_ratio "a key that scrolls the details until repainted, ms" "$details_key" 100
print_ratio "the error box closed, resident memory left above the window before it, MB" \
  "$box_stays" 10
