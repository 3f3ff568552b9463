#!/usr/bin/env bash
# Runs a checker that reports problems as output and passes only when it says nothing.
set -uo pipefail
output=$("$@" 2>&1)
status=$?
if [[ $status -ne 0 || -n $output ]]; then
  printf '%s\n' "$output"
  echo "FAILED (exit $status): $*" >&2
  exit 1
fi
