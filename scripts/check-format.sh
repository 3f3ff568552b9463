#!/usr/bin/env bash
# Fails when a C++ file is not formatted by .clang-format, or when the generated
# powers-of-ten table differs from what its generator writes now.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
clang-format --dry-run --Werror "${sources[@]}"

if ! python3 scripts/generate_powers_of_ten.py | diff -u core/PowersOfTen.inc -; then
  echo "core/PowersOfTen.inc is not what scripts/generate_powers_of_ten.py writes" >&2
  exit 1
fi
echo "format check: ${#sources[@]} files formatted, powers-of-ten table up to date"
