#!/usr/bin/env bash
# Times the calculator's start-up against a minimal Qt Widgets window (one label, sized before
# it shows so that it maps at once: the toolkit's floor), both built in the same tree: from
# launch until the window's first frame is painted and settled, which is what the user sees,
# and until the window is mapped and viewable; the peak resident memory of the process once
# its frame has settled; and whether the first frame the calculator painted was already the
# settled one. Runs under a private Xvfb with openbox and a session bus of its own, after one
# warm-up run of each, the two programs taking turns launch by launch; each figure is the
# median of the pairs' ratios, calculator over minimal window, so that a slow spell of the
# machine weighs on both sides of a pair alike rather than on one program's median. The pairs'
# ratios spread widely (their middle half 0.96 to 1.18 on a shared machine), so it takes about
# 200 pairs for two runs to agree within 0.03. Pin it to processors of its own where the
# machine is shared (taskset -c 12-14 bench/startup.sh).
#
# Three sessions, as XDG_CURRENT_DESKTOP names them to both programs, each with a scratch
# configuration folder:
#   plain  (no desktop named)  the first frame and peak memory within 1.10x, and no GLib
#                              object system, GIO or dconf mapped in the calculator;
#   GNOME  (the region set in  the first frame and peak memory within 1.10x (the region watch
#          dconf's database)   comes after the frame), and none of them mapped either: the
#                              region is read from dconf's database without GIO;
#   KDE    (a plasma-localerc) the first frame and peak memory within 1.10x.
# In each, the calculator's first painted frame is its settled one in at least 95 % of the
# launches (19 of 20): the window does not change its look once it has shown.
# The time until the window is mapped is reported in each, without a budget: the calculator
# lays out its controls before it maps, the minimal window only once it paints.
#
# With --dpi N the X resource Xft.dpi is N, as desktops set a screen's resolution: both
# windows are scaled by N/96.
#
# Usage: bench/startup.sh [--runs N] [--desktop plain|GNOME|KDE] [--dpi N] [BUILD_DIR]
#        (defaults: 200 pairs of launches, every session, 96 dpi, build/default)
set -euo pipefail
source "$(dirname "$0")/stats.sh"

# A desktop session has a session bus, which both programs talk to as they start; without
# one, GLib's D-Bus client tries to start one through X11 autolaunch on every launch.
if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} ]]; then
  exec dbus-run-session -- "$0" "$@"
fi

runs=200
sessions=(plain GNOME KDE)
dpi=
while [[ $# -gt 0 && $1 == --* ]]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --desktop)
      case $2 in
        plain | GNOME | KDE) sessions=("$2") ;;
        *) echo "startup.sh: --desktop is plain, GNOME or KDE, not '$2'" >&2; exit 2 ;;
      esac
      shift 2 ;;
    --dpi)
      [[ $2 =~ ^[1-9][0-9]*$ ]] || { echo "startup.sh: --dpi is a number, not '$2'" >&2; exit 2; }
      dpi=$2
      shift 2 ;;
    *) echo "startup.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
done
build=${1:-$(dirname "$0")/../build/default}

measure=$build/bench/measure_startup
minimal=$build/bench/minimal_window
calculator=$build/app/interpolation
for program in "$measure" "$minimal" "$calculator" "$build/bench/budget_line"; do
  [[ -x $program ]] || { echo "startup.sh: $program is not built" >&2; exit 1; }
done

script=startup.sh
source "$(dirname "$0")/private-desktop.sh"
if [[ -n $dpi ]]; then
  xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%s' "$dpi")"
fi

# Prints "map-milliseconds frame-milliseconds KiB gio first-frame-settled" for one launch.
once() {
  "$measure" "$1" 2>>"$work/programs.log"
}

# session NAME: both programs in the session NAME, taking turns; prints the figures.
session() {
  local name=$1
  export XDG_CONFIG_HOME=$work/config-$name
  mkdir -p "$XDG_CONFIG_HOME"
  case $name in
    plain) unset XDG_CURRENT_DESKTOP ;;
    GNOME)
      export XDG_CURRENT_DESKTOP=GNOME
      gsettings list-keys org.gnome.system.locale 2>/dev/null | grep -qx region ||
        { echo "startup.sh: GNOME's org.gnome.system.locale schema is not installed" >&2; exit 1; }
      # The user's dconf database with the region set, compiled here: dconf's service would
      # take its folders from the bus, which started before this session's.
      mkdir -p "$work/keyfiles-$name" "$XDG_CONFIG_HOME/dconf"
      printf "[system/locale]\nregion='en_US.UTF-8'\n" >"$work/keyfiles-$name/region"
      dconf compile "$XDG_CONFIG_HOME/dconf/user" "$work/keyfiles-$name" ;;
    KDE)
      export XDG_CURRENT_DESKTOP=KDE
      printf '[Formats]\nLANG=en_US.UTF-8\n' >"$XDG_CONFIG_HOME/plasma-localerc" ;;
  esac

  once "$minimal" >/dev/null
  once "$calculator" >/dev/null
  : >"$work/minimal"
  : >"$work/calculator"
  for ((run = 0; run < runs; ++run)); do
    # The order alternates, so that neither program always runs on the heels of the other.
    if ((run % 2 == 0)); then
      once "$minimal" >>"$work/minimal"
      once "$calculator" >>"$work/calculator"
    else
      once "$calculator" >>"$work/calculator"
      once "$minimal" >>"$work/minimal"
    fi
  done

  column() { cut -d' ' -f"$2" "$1" | median; }
  # The median of the pairs' ratios of one column: line N of each file is pair N.
  pairs() {
    paste -d' ' <(cut -d' ' -f"$1" "$work/calculator") <(cut -d' ' -f"$1" "$work/minimal") |
      median_of_ratios
  }
  local mmap mframe mm cmap cframe cm gio settled
  mmap=$(column "$work/minimal" 1) mframe=$(column "$work/minimal" 2)
  mm=$(column "$work/minimal" 3)
  cmap=$(column "$work/calculator" 1) cframe=$(column "$work/calculator" 2)
  cm=$(column "$work/calculator" 3)
  gio=$(awk '$4 == 1' "$work/calculator" | wc -l)
  settled=$(awk '$5 == 1' "$work/calculator" | wc -l)
  echo "session $name:"
  awk -v runs="$runs" -v mmap="$mmap" -v mframe="$mframe" -v mm="$mm" -v cmap="$cmap" \
    -v cframe="$cframe" -v cm="$cm" 'BEGIN {
    printf "  minimal window: first frame %.1f ms, mapped %.1f ms, peak memory %d KiB (median of %d runs)\n", mframe, mmap, mm, runs
    printf "  calculator:     first frame %.1f ms, mapped %.1f ms, peak memory %d KiB (median of %d runs)\n", cframe, cmap, cm, runs
  }'
  print_ratio "  $name: calculator / minimal window, start-up to the first frame" \
    "$(pairs 2)" 1.10
  print_ratio "  $name: calculator / minimal window, start-up to the map (no budget)" \
    "$(pairs 1)"
  print_ratio "  $name: calculator / minimal window, peak memory" "$(pairs 3)" 1.10
  # The plain session keeps them out, and GNOME's, whose region is read from dconf's database.
  local verdict=
  if [[ $name == plain || $name == GNOME ]]; then
    ((gio == 0)) && verdict="  ok" || verdict="  FAILED"
  fi
  echo "  $name: GLib object system, GIO or dconf mapped in the calculator: in $gio of $runs runs$verdict"
  print_ratio "  $name: the calculator's first painted frame its settled one, share of the launches" \
    "$(awk -v s="$settled" -v n="$runs" 'BEGIN { print s / n }')" 0.95 at-least
}

for name in "${sessions[@]}"; do
  session "$name"
done
