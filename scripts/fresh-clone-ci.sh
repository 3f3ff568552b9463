#!/usr/bin/env bash
# Runs CI (.ci/run, as root with CI=true) on N fresh clones of this repository's committed
# state, two at a time, as two runs of the suite share a machine, and prints how many passed and
# the first lines of each failure. With --load a CPU burner runs on every processor throughout.
#
#   scripts/fresh-clone-ci.sh [--load] N
#
# Each run's output is kept in the work folder it names; a clone is removed once it has run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

load=0
if [[ ${1:-} == --load ]]; then
  load=1
  shift
fi
if [[ $# -ne 1 || ! $1 =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [--load] N" >&2
  exit 2
fi
runs=$1
commit=$(git -C "$root" rev-parse HEAD)
work=$(mktemp -d /tmp/fresh-clone-ci.XXXXXX)

burners=()
active=()
cleanup() {
  for pid in "${burners[@]}" "${active[@]}"; do
    kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
if ((load)); then
  for ((i = 0; i < $(nproc); ++i)); do
    setsid sh -c 'while :; do :; done' &
    burners+=($!)
  done
fi
echo "fresh-clone-ci: $runs runs of $commit, two at a time, $( ((load)) && echo "with ${#burners[@]} burners" || echo "no load"); logs in $work"

# run NUMBER: one CI on a fresh clone, in a session of its own so that all it started can be
# ended with it; its status goes to NUMBER.status.
run() {
  local clone=$work/clone-$1
  {
    git clone -q "$root" "$clone" && git -C "$clone" checkout -q "$commit" &&
      (cd "$clone" && CI=true bash .ci/run)
  } >"$work/run-$1.log" 2>&1
  echo $? >"$work/run-$1.status"
  rm -rf "$clone"
}

passed=0
failed=()
for ((first = 1; first <= runs; first += 2)); do
  active=()
  for number in $first $((first + 1)); do
    ((number <= runs)) || continue
    start=$SECONDS
    setsid bash -c "$(declare -f run); work='$work' root='$root' commit='$commit'; run $number" &
    active+=($!)
  done
  wait "${active[@]}" || true
  for number in $first $((first + 1)); do
    ((number <= runs)) || continue
    status=$(cat "$work/run-$number.status" 2>/dev/null || echo "none")
    if [[ $status == 0 ]]; then
      passed=$((passed + 1))
      echo "run $number passed ($((SECONDS - start)) s for the pair)"
    else
      failed+=("$number")
      echo "run $number FAILED (status $status)"
    fi
  done
done
active=()

echo "fresh-clone-ci: $passed of $runs passed$( ((load)) && echo ", loaded" || echo ", quiet")"
for number in "${failed[@]}"; do
  echo "--- run $number: $work/run-$number.log"
  # The failing tests' names and first lines, else the end of the output.
  if ! grep -m 30 -E -A3 '^(FAIL|The following tests FAILED)|\*\*\*(Failed|Timeout)|FAILED|timed out' \
    "$work/run-$number.log"; then
    tail -n 20 "$work/run-$number.log"
  fi
done
((passed == runs))
