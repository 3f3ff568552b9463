#!/usr/bin/env bash
# scripts/in-locale.sh runs its command in the one locale it names, whatever the caller's
# LC_ALL, LC_NUMERIC or LANGUAGE: the command sees LANG alone, and a comma locale's separator.
# The benchmark scripts lean on it: bench/stats.sh runs its script again through it until the
# caller's locale is gone, so a variable it left would have the two run each other for ever;
# every run here has a time limit.
#   in_locale_test.sh SOURCE_DIR
set -uo pipefail
root=$1
limit=60
failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# The locale variables a command run through in-locale.sh sees, one a line, sorted.
seen() {
  timeout "$limit" "$root/scripts/in-locale.sh" "$1" env | grep -E '^(LANG|LANGUAGE|LC_[A-Z]+)=' | sort
}

while read -r name caller; do
  got=$(env $caller bash -c "$(declare -f seen); root='$root' limit=$limit seen C.UTF-8")
  [[ $got == "LANG=C.UTF-8" ]] || fail "$name: the command saw: $(echo $got)"
  # The comma locale's separator, as the suite's comma run needs it.
  point=$(env $caller timeout "$limit" "$root/scripts/in-locale.sh" ru_RU.UTF-8 locale decimal_point)
  [[ $point == , ]] || fail "$name: in ru_RU.UTF-8 the separator was '$point'"
done <<'ROWS'
lc-all LC_ALL=C.UTF-8
lc-numeric LC_NUMERIC=C.UTF-8
lc-all-and-numeric LC_ALL=C LC_NUMERIC=C.UTF-8 LC_MESSAGES=C
language LANGUAGE=ru:de LANG=C
none LANG=C
ROWS

# A script of the benchmarks' kind, run with a locale variable of the caller's: stats.sh runs
# it once more, in C.UTF-8, and no more.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '#!/usr/bin/env bash\nsource "%s/bench/stats.sh"\necho "run in $LANG"\n' "$root" >"$scratch/script.sh"
chmod +x "$scratch/script.sh"
for caller in LC_ALL=C LC_NUMERIC=C; do
  got=$(env "$caller" timeout "$limit" "$scratch/script.sh")
  status=$?
  [[ $status == 0 && $got == "run in C.UTF-8" ]] ||
    fail "stats-sh-with-$caller: status $status$( ((status == 124)) && echo " (still re-running after $limit s)"), printed '$got'"
done

echo "in-locale: $failures failed"
((failures == 0))
