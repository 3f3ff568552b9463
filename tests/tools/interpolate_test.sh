#!/usr/bin/env bash
# The command-line program as scripts use it: arguments, standard input, exit codes,
# the locale's separator.
# Usage: interpolate_test.sh COMMAND... (the program, behind an emulator in a cross build)
set -uo pipefail
tool=("$@")
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# expect NAME STATUS STDOUT STDERR -- COMMAND...
expect() {
    local name=$1 status=$2 out=$3 err=$4
    shift 5
    local got_out got_err got_status
    got_out=$("$@" 2>"$scratch/err" </dev/null)
    got_status=$?
    got_err=$(cat "$scratch/err")
    if [[ $got_status != "$status" || $got_out != "$out" || $got_err != "$err"* ]]; then
        echo "FAIL $name: status $got_status, stdout '$got_out', stderr '$got_err'"
        failures=$((failures + 1))
    fi
}

# expect_lines NAME EXPECTED-FILE INPUT-FILE ARGS...
expect_lines() {
    local name=$1 expected=$2 input=$3
    shift 3
    if ! "${tool[@]}" "$@" <"$input" >"$scratch/out" 2>"$scratch/err" ||
        ! cmp -s "$expected" "$scratch/out" || [[ -s $scratch/err ]]; then
        echo "FAIL $name:"
        diff <(od -c "$expected") <(od -c "$scratch/out")
        cat "$scratch/err"
        failures=$((failures + 1))
    fi
}

expect args-comma 0 "0,333333333333333" "" -- "${tool[@]}" -s , 0 1 3 0 1
expect args-long-option 0 "0.333333333333333" "" -- "${tool[@]}" --separator=. 0 1 3 0 1
expect args-negative-after-dashes 0 "-3" "" -- "${tool[@]}" -s . -- -1 -3 1 -1 1
expect args-failure 1 "" "EZeroDivide: Floating point division by zero" -- "${tool[@]}" 2 0 2 1 5
expect args-bad-text 1 "" "EConvertError: '1,5x' is not a valid floating point value" \
    -- "${tool[@]}" -s , 0 1,5x 1 0 1
expect args-empty-field 1 "" "EConvertError: '' is not a valid floating point value" \
    -- "${tool[@]}" -s , "" 0 1 0 1
expect too-few-numbers 2 "" "interpolate: expected 5 numbers" -- "${tool[@]}" 1 2 3
expect unknown-option 2 "" "interpolate: unknown option '-x'" -- "${tool[@]}" -x 1 2 3 4 5
expect negative-without-dashes 2 "" "interpolate: unknown option '-1'" -- "${tool[@]}" -1 0 1 0 1
expect long-separator 2 "" "interpolate: the separator must be one character" -- "${tool[@]}" -s ab
expect missing-separator 2 "" "interpolate: option '-s' needs a character" -- "${tool[@]}" -s
expect version 0 "interpolate 1.0.0" "" -- "${tool[@]}" --version

if ! "${tool[@]}" --help | grep -q '^Usage: interpolate'; then
    echo "FAIL help"
    failures=$((failures + 1))
fi

# One output line per input line: CR before LF dropped, a wrong field count reported
# and the run going on, bytes quoted back unchanged, a last line without LF.
printf '0\t5\t10\t0\t100\n0\t0\t0\t0\t0\r\n1\t2\n\n0\t1\t1\t0\t\377\001 x\n0\t1\t4\t0\t1' \
    >"$scratch/in"
printf '%s\n' 50 "EInvalidOp: Invalid floating point operation" \
    "error: line 3: expected 5 fields separated by TAB, found 2" \
    "error: line 4: expected 5 fields separated by TAB, found 1" \
    "EConvertError: '$(printf '\377\001') x' is not a valid floating point value" "0,25" \
    >"$scratch/expected"
expect_lines stdin-lines "$scratch/expected" "$scratch/in" -s ,

# A field of a million characters is read and quoted back whole.
{ printf '0\t1\t1\t0\t'; head -c 1000000 /dev/zero | tr '\0' 7; printf 'x\n'; } >"$scratch/big"
{ printf "EConvertError: '"; head -c 1000000 /dev/zero | tr '\0' 7
  printf "x' is not a valid floating point value\n"; } >"$scratch/big-expected"
expect_lines stdin-million-characters "$scratch/big-expected" "$scratch/big" -s ,

# The locale's separator: LC_ALL, else LC_NUMERIC, else LANG; a locale that is not
# installed gives '.'. A comma locale is built into a scratch folder for this.
mkdir -p "$scratch/locales"
if localedef -i ru_RU -f UTF-8 "$scratch/locales/ru_RU.UTF-8" 2>/dev/null ||
    [[ -d $scratch/locales/ru_RU.UTF-8 ]]; then
    export LOCPATH=$scratch/locales
    unset LC_ALL LC_NUMERIC LANG
    expect locale-lc-all 0 "0,25" "" -- env LC_ALL=ru_RU.UTF-8 "${tool[@]}" 0 1 4 0 1
    expect locale-lc-numeric 0 "0,25" "" -- env LC_NUMERIC=ru_RU.UTF-8 LANG=C "${tool[@]}" 0 1 4 0 1
    expect locale-lang 0 "0,25" "" -- env LANG=ru_RU.UTF-8 "${tool[@]}" 0 1 4 0 1
    expect locale-lc-all-wins 0 "0.25" "" -- env LC_ALL=C LC_NUMERIC=ru_RU.UTF-8 "${tool[@]}" 0 1 4 0 1
    expect locale-missing 0 "0.25" "" -- env LC_ALL=xx_XX.UTF-8 "${tool[@]}" 0 1 4 0 1
    expect locale-overridden 0 "0.25" "" -- env LC_ALL=ru_RU.UTF-8 "${tool[@]}" -s . 0 1 4 0 1
else
    echo "FAIL could not build the ru_RU locale with localedef"
    failures=$((failures + 1))
fi

echo "interpolate: $failures failed"
[[ $failures -eq 0 ]]
