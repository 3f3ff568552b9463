#!/usr/bin/env bash
# The command-line program as scripts use it: arguments, standard input, exit codes,
# the locale's separator, and every way reading, writing and memory can fail.
# Usage: interpolate_test.sh COMMAND... (the program, behind an emulator in a cross build)
# Environment: FAILING_READ, the stand-in for read() (rows left out without it);
# CLI_CASES, the writer of the differential requests; ADDRESS_SPACE_ROWS=0 leaves out the rows
# under a limit on address space or memory; SIGNAL_RUNS, the runs each stop signal gets to a
# file and to a pipe (default 20); THREAD_ROWS=0 leaves out the rows that count threads;
# RUN_LIMIT, the seconds any one run of the program may take (default 60); ROWS, a pattern of
# the rows' names (`co-process-jobs-4`, `signal-TERM-*`), runs only the rows it matches.
#
# Every run has that limit, far above its slowest on a busy machine, and so has every wait for
# what a run does: a program that stops answering fails its row (status 124, or a row that
# says what it waited for) and the script goes on, rather than holding the whole suite.
set -uo pipefail
run_limit=${RUN_LIMIT:-60}
# The program as most rows run it, under its limit; bare, as the rows that signal it run it,
# its process the one they signal, bounded by `ended` instead.
tool=(timeout -k 5 "$run_limit" "$@")
bare=("$@")
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# selected NAME: whether the row NAME runs. A row whose command does not wait for its check
# starts `selected NAME &&`.
rows=${ROWS:-*}
rows_run=0
selected() {
    # ROWS unquoted: a pattern, not a name to match letter for letter.
    [[ $1 == $rows ]] || return 1
    rows_run=$((rows_run + 1))
}

# ended PID WHAT: waits for the background run PID to end, for at most the run limit, and
# gives its status; past the limit ends it, says on standard output that it timed out waiting
# for WHAT, and gives 124. The shell's own notice of a job ended by a signal goes to standard
# error, which the callers leave out.
ended() {
    if ! timeout "$run_limit" tail --pid="$1" -s 0.02 -f /dev/null; then
        echo "timed out after $run_limit s waiting for $2"
        kill -s KILL "$1" 2>/dev/null
        wait "$1" 2>/dev/null
        return 124
    fi
    wait "$1" 2>/dev/null
}

# expect NAME STATUS STDOUT STDERR -- COMMAND...
expect() {
    local name=$1 status=$2 out=$3 err=$4
    selected "$name" || return 0
    shift 5
    local got_out got_err got_status
    got_out=$("$@" 2>"$scratch/err" </dev/null)
    got_status=$?
    got_err=$(cat "$scratch/err")
    if [[ $got_status != "$status" || $got_out != "$out" || $got_err != "$err" ]]; then
        echo "FAIL $name: status $got_status, stdout '$got_out', stderr '$got_err'"
        failures=$((failures + 1))
    fi
}

# expect_lines NAME EXPECTED-FILE INPUT-FILE ARGS...
expect_lines() {
    local name=$1 expected=$2 input=$3
    selected "$name" || return 0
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
# Options as every GNU tool takes them: the C library's messages, long options by any
# unambiguous prefix, and the pointer to --help after every usage error.
try=$'\nTry \'interpolate --help\' for more information.'
expect too-few-numbers 2 "" "interpolate: expected 5 numbers (X1 X X2 Y1 Y2), found 3$try" \
    -- "${tool[@]}" 1 2 3
expect unknown-option 2 "" "interpolate: invalid option -- 'x'$try" -- "${tool[@]}" -x 1 2 3 4 5
expect unknown-long-option 2 "" "interpolate: unrecognized option '--frobnicate'$try" \
    -- "${tool[@]}" --frobnicate
expect negative-without-dashes 2 "" \
    "interpolate: invalid option -- '1'
interpolate: put '--' before the numbers when the first of them is negative$try" \
    -- "${tool[@]}" -1 0 1 0 1
expect negative-fraction-without-dashes 2 "" \
    "interpolate: invalid option -- '.'
interpolate: put '--' before the numbers when the first of them is negative$try" \
    -- "${tool[@]}" -.5 0 1 0 1
# The options end at the first number: a negative one after it is a number.
expect negative-after-a-number 0 "-1" "" -- "${tool[@]}" -s . 0 -1 1 0 1
expect separator-prefix 0 "50" "" -- "${tool[@]}" --sep . 0 5 10 0 100
expect separator-prefix-attached 0 "0,25" "" -- "${tool[@]}" --se=, 0 1 4 0 1
expect jobs-prefix 0 "0.25" "" -- "${tool[@]}" --j 2 -s . 0 1 4 0 1
expect missing-jobs 2 "" "interpolate: option '--jobs' requires an argument$try" -- "${tool[@]}" --jobs
expect wrong-count-hint 2 "" "interpolate: expected 5 numbers (X1 X X2 Y1 Y2), found 1$try" \
    -- "${tool[@]}" 1
expect long-separator 2 "" "interpolate: the separator must be one byte, not 'ab' (2 bytes)$try" \
    -- "${tool[@]}" -s ab
expect one-character-two-bytes 2 "" "interpolate: the separator must be one byte, not '٫' (2 bytes)$try" \
    -- "${tool[@]}" -s '٫' 0 1 4 0 1
expect missing-separator 2 "" "interpolate: option requires an argument -- 's'$try" -- "${tool[@]}" -s
expect empty-separator 2 "" "interpolate: the separator must be one byte, not '' (0 bytes)$try" \
    -- "${tool[@]}" -s '' 0 1 4 0 1
expect attached-separator 0 "0,25" "" -- "${tool[@]}" -s, 0 1 4 0 1
# Separators that would make a result read back as something else, or break the lines.
while IFS=: read -r separator why; do
    separator=$(printf %bx "$separator")
    separator=${separator%x}
    expect "separator-$(printf %q "$separator")" 2 "" "interpolate: the separator cannot be $why$try" \
        -- "${tool[@]}" -s "$separator" 0 1 4 0 1
done <<'ROWS'
0:'0': it is a digit
7:'7': it is a digit
9:'9': it is a digit
+:'+': it is a sign
-:'-': it is a sign
E:'E': it starts an exponent
e:'e': it starts an exponent
\x20:a space: spaces may stand around a number
\t:a TAB: it separates the fields
\n:a line break: it ends a request
\r:a line break: it ends a request
ROWS
expect jobs-attached 0 "0.25" "" -- "${tool[@]}" -j4 -s . 0 1 4 0 1
expect jobs-zero 2 "" "interpolate: the number of jobs must be a whole number from 1 to 256, not '0'$try" \
    -- "${tool[@]}" --jobs=0
expect jobs-not-a-number 2 "" \
    "interpolate: the number of jobs must be a whole number from 1 to 256, not 'x'$try" -- "${tool[@]}" -j x
expect jobs-trailing-text 2 "" "interpolate: the number of jobs must be a whole number from 1 to 256, not '2x'$try" \
    -- "${tool[@]}" -j 2x
expect jobs-most 0 "0.25" "" -- "${tool[@]}" -j 256 -s . 0 1 4 0 1
expect jobs-beyond-most 2 "" "interpolate: the number of jobs must be a whole number from 1 to 256, not '257'$try" \
    -- "${tool[@]}" -j 257
expect too-many-numbers 2 "" "interpolate: expected 5 numbers (X1 X X2 Y1 Y2), found 6$try" \
    -- "${tool[@]}" 1 2 3 4 5 6
expect version 0 "interpolate 1.0.0" "" -- "${tool[@]}" --version

for help in --help --hel; do
    selected "help $help" || continue
    if ! "${tool[@]}" $help | grep -q '^Usage: interpolate'; then
        echo "FAIL help $help"
        failures=$((failures + 1))
    fi
done

# One output line per input line: CR before LF dropped (also from a line longer than the
# sixteen bytes split at a time), a CR inside a field kept, a wrong field count reported and
# the run going on, bytes quoted back unchanged, a last line without LF.
printf '0\t5\t10\t0\t100\n0\t0\t0\t0\t0\r\n1\t2\n\n0\t1\t1\t0\t\377\001 x\n%s\n%s\n%s\n%s\n\r\n0\t1\t4\t0\t1' \
    $'0\t5\t10\t0\t100,000000000000000000\r' $'0\t5\t10\t0\t1\r00' \
    $'1\t2\t3\t4\t5\t6666666666666666666666666666\t\r' $'1\t2\t3\t4444444444444444444444444444' \
    >"$scratch/in"
printf '%s\n' 50 "EInvalidOp: Invalid floating point operation" \
    "error: line 3: expected 5 fields separated by TAB, found 2" \
    "error: line 4: empty line, expected 5 fields separated by TAB" \
    "EConvertError: '$(printf '\377\001') x' is not a valid floating point value" 50 \
    "EConvertError: '1$(printf '\r')00' is not a valid floating point value" \
    "error: line 8: expected 5 fields separated by TAB, found 7" \
    "error: line 9: expected 5 fields separated by TAB, found 4" \
    "error: line 10: empty line, expected 5 fields separated by TAB" "0,25" \
    >"$scratch/expected"
expect_lines stdin-lines "$scratch/expected" "$scratch/in" -s ,

# A field of a million characters is read and quoted back whole, in its place among the
# answers of the lines around it, in its block and the blocks after it; so is one of 100,000
# characters, in a block with lines before and after it.
sevens() { head -c "$1" /dev/zero | tr '\0' 7; }
{ printf '0\t5\t10\t0\t100\n0\t1\t1\t0\t'; sevens 100000; printf 'y\n0\t5\t10\t0\t100\n0\t1\t1\t0\t'
  sevens 1000000; printf 'x\n'; yes $'0\t1\t4\t0\t1' | head -n 30000; } >"$scratch/big"
{ printf "50\nEConvertError: '"; sevens 100000; printf "y' is not a valid floating point value\n50\n"
  printf "EConvertError: '"; sevens 1000000; printf "x' is not a valid floating point value\n"
  yes 0,25 | head -n 30000; } >"$scratch/big-expected"
for jobs in 1 4; do
    expect_lines "stdin-million-characters-jobs-$jobs" "$scratch/big-expected" "$scratch/big" -s , -j $jobs
done

# More short lines than one block answers: none lost, none answered twice.
yes $'0\t1\t4\t0\t1' | head -n 40000 >"$scratch/short"
yes 0.25 | head -n 40000 >"$scratch/short-expected"
for jobs in 1 4; do
    expect_lines "short-lines-jobs-$jobs" "$scratch/short-expected" "$scratch/short" -s . -j $jobs
done
# The same with a last line without LF, which the threads answer too.
{ cat "$scratch/short"; printf '0\t1\t4\t0\t1'; } >"$scratch/short-unended"
{ cat "$scratch/short-expected"; echo 0.25; } >"$scratch/short-unended-expected"
for jobs in 1 4; do
    expect_lines "short-lines-last-without-lf-jobs-$jobs" "$scratch/short-unended-expected" \
        "$scratch/short-unended" -s . -j $jobs
done

# Long lines one after another, each quoted back whole (the buffer of one is kept for the
# next), among short ones that the threads answer, then a line whose number is reported.
for digit in 1 2 3; do
    printf '0\t1\t4\t0\t1\n%s\t1\t2\t3\t4\n' "$(head -c 1000000 /dev/zero | tr '\0' $digit)x"
done >"$scratch/long-lines"
cat "$scratch/short" >>"$scratch/long-lines"
printf '1\t2\n' >>"$scratch/long-lines"
for digit in 1 2 3; do
    printf "0.25\nEConvertError: '%s' is not a valid floating point value\n" \
        "$(head -c 1000000 /dev/zero | tr '\0' $digit)x"
done >"$scratch/long-lines-expected"
cat "$scratch/short-expected" >>"$scratch/long-lines-expected"
echo "error: line 40007: expected 5 fields separated by TAB, found 2" >>"$scratch/long-lines-expected"
for jobs in 1 4; do
    expect_lines "long-lines-in-turn-jobs-$jobs" "$scratch/long-lines-expected" "$scratch/long-lines" \
        -s . -j $jobs
done

# A byte order mark at the very start of the input is skipped; anywhere else it is text.
printf '\357\273\2770\t5\t10\t0\t100\n\357\273\2770\t1\t4\t0\t1\n' >"$scratch/bom"
printf '%s\n' 50 "EConvertError: '$(printf '\357\273\277')0' is not a valid floating point value" \
    >"$scratch/bom-expected"
expect_lines byte-order-mark "$scratch/bom-expected" "$scratch/bom" -s .

# check NAME STATUS GOT-STATUS STDOUT STDERR: the last run's output is in $scratch/out and
# $scratch/err; STDERR is matched in full.
check() {
    local name=$1 status=$2 got_status=$3 out=$4 err=$5 got_out got_err
    if ! selected "$name"; then
        rm -f "$scratch/out"
        return 0
    fi
    got_out=$(cat "$scratch/out" 2>/dev/null)
    got_err=$(cat "$scratch/err")
    rm -f "$scratch/out"
    if [[ $got_status != "$status" || $got_out != "$out" || $got_err != "$err" ]]; then
        echo "FAIL $name: status $got_status, stdout '${got_out:0:200}', stderr '${got_err:0:200}'"
        failures=$((failures + 1))
    fi
}

printf '0\t5\t10\t0\t100\n1\t2\t3\t10\t30\n0\t1\t4\t0\t1\n' >"$scratch/three"
three=$'50\n20\n0.25'

# Every write is checked: a full disk, a closed standard output, a reader that quits while
# SIGPIPE is ignored. The answer comes at once, with the reason.
full="interpolate: write error: No space left on device"
closed="interpolate: write error: Bad file descriptor"
rm -f "$scratch/out"
"${tool[@]}" 0 5 10 0 100 >/dev/full 2>"$scratch/err"
check args-disk-full 1 $? "" "$full"
"${tool[@]}" --help >/dev/full 2>"$scratch/err"
check help-disk-full 1 $? "" "$full"
"${tool[@]}" --version >/dev/full 2>"$scratch/err"
check version-disk-full 1 $? "" "$full"
for jobs in 1 4; do
    "${tool[@]}" -s . -j $jobs <"$scratch/three" >/dev/full 2>"$scratch/err"
    check "stdin-disk-full-jobs-$jobs" 1 $? "" "$full"
    (
        trap '' PIPE
        yes $'0\t5\t10\t0\t100' 2>/dev/null |
            { "${tool[@]}" -s . -j $jobs 2>"$scratch/err"; echo $? >"$scratch/status"; } |
            head -n 1 >"$scratch/out"
    )
    check "sigpipe-ignored-jobs-$jobs" 1 "$(cat "$scratch/status")" 50 \
        "interpolate: write error: Broken pipe"
done
"${tool[@]}" 0 5 10 0 100 >&- 2>"$scratch/err"
check args-stdout-closed 1 $? "" "$closed"

# A closed standard output or error, on ordinary input and on inputs that start the threads
# (20 and 100 blocks of four 64 KB lines): no descriptor the program opens takes its place.
# Standard output closed is reported as cat reports it, before anything is read (the input's
# offset, shared with the shell, is still at 0); standard error closed changes nothing.
line_64k=$'0\t1\t1\t0\t'$(sevens $((65536 - 9)))
for blocks in 20 100; do
    for ((i = 0; i < 4 * blocks; ++i)); do printf '%s\n' "$line_64k"; done >"$scratch/blocks-$blocks"
done
cp "$scratch/three" "$scratch/blocks-ordinary"
for input in ordinary 20 100; do
    "${tool[@]}" -s . -j 1 <"$scratch/blocks-$input" >"$scratch/closed-expected"
    for jobs in 1 4 default; do
        jobs_option=(-j "$jobs")
        [[ $jobs == default ]] && jobs_option=()
        if selected "stdout-closed-$input-jobs-$jobs"; then
            { "${tool[@]}" -s . "${jobs_option[@]}" >&- 2>"$scratch/err"
              echo $? >"$scratch/status"; wc -c >"$scratch/left"; } <"$scratch/blocks-$input"
            if [[ $(cat "$scratch/status") != 1 ||
                $(cat "$scratch/err") != "interpolate: standard output: Bad file descriptor" ||
                $(cat "$scratch/left") != $(wc -c <"$scratch/blocks-$input") ]]; then
                echo "FAIL stdout-closed-$input-jobs-$jobs: status $(cat "$scratch/status")," \
                    "stderr '$(head -c 200 "$scratch/err")', $(cat "$scratch/left") bytes left unread"
                failures=$((failures + 1))
            fi
        fi
        selected "stderr-closed-$input-jobs-$jobs" || continue
        "${tool[@]}" -s . "${jobs_option[@]}" <"$scratch/blocks-$input" >"$scratch/out" 2>&-
        status=$?
        if [[ $status != 0 ]] || ! cmp -s "$scratch/closed-expected" "$scratch/out"; then
            echo "FAIL stderr-closed-$input-jobs-$jobs: status $status, $(wc -c <"$scratch/out") bytes"
            failures=$((failures + 1))
        fi
    done
done
rm -f "$scratch/out" "$scratch"/blocks-* "$scratch/closed-expected"

# non_blocking FD COMMAND...: runs the command with descriptor FD made non-blocking.
non_blocking() {
    python3 -c 'import fcntl, os, sys
fd = int(sys.argv[1])
fcntl.fcntl(fd, fcntl.F_SETFL, fcntl.fcntl(fd, fcntl.F_GETFL) | os.O_NONBLOCK)
os.execvp(sys.argv[2], sys.argv[2:])' "$@"
}
# Standard output left non-blocking, into a pipe that the answers fill: each write that finds
# it full waits for room, and every answer arrives.
yes $'0\t1\t4\t0\t1' | head -n 200000 >"$scratch/quarters"
yes 0.25 | head -n 200000 >"$scratch/quarters-expected"
for jobs in 1 4; do
    selected "non-blocking-stdout-jobs-$jobs" || continue
    non_blocking 1 "${tool[@]}" -s . -j $jobs <"$scratch/quarters" 2>"$scratch/err" | cat >"$scratch/out"
    if ! cmp -s "$scratch/quarters-expected" "$scratch/out" || [[ -s $scratch/err ]]; then
        echo "FAIL non-blocking-stdout-jobs-$jobs: stderr '$(cat "$scratch/err")'," \
            "$(wc -l <"$scratch/out") lines"
        failures=$((failures + 1))
    fi
done
rm -f "$scratch/out"

# A write that stops part-way through a line (a limit on the file's size, as a full disk
# does) leaves the file at the end of the last whole answer: 102,400 bytes hold 5,688 answers
# of 18 bytes and 16 of the next. Appended to a file, what was there stays. With SIGXFSZ
# ignored the failure is reported; at its default the program ends by the signal (153),
# silently, the file taken back all the same.
third=0.333333333333333
yes $'0\t1\t3\t0\t1' | head -n 100000 >"$scratch/thirds"
for jobs in 1 4 default; do
    jobs_option=(-j "$jobs")
    [[ $jobs == default ]] && jobs_option=()
    for signal in ignored default; do
        for redirect in truncate append; do
            selected "file-size-limit-xfsz-$signal-$redirect-jobs-$jobs" || continue
            before=""
            [[ $redirect == append ]] && before=$'earlier line\n'
            printf %s "$before" >"$scratch/limited"
            # The group keeps the shell's own note of the signal out of the log.
            { (
                [[ $signal == ignored ]] && trap '' XFSZ
                ulimit -f 100
                if [[ $redirect == append ]]; then
                    exec "${tool[@]}" -s . "${jobs_option[@]}" <"$scratch/thirds" >>"$scratch/limited"
                fi
                exec "${tool[@]}" -s . "${jobs_option[@]}" <"$scratch/thirds" >"$scratch/limited"
            ) 2>"$scratch/err"; } 2>/dev/null
            got_status=$?
            status=1 err="interpolate: write error: File too large"
            [[ $signal == default ]] && status=153 err=""
            { printf %s "$before"; yes $third | head -n 5688; } >"$scratch/out"
            if [[ $got_status != "$status" || $(cat "$scratch/err") != "$err" ]] ||
                ! cmp -s "$scratch/out" "$scratch/limited"; then
                echo "FAIL file-size-limit-xfsz-$signal-$redirect-jobs-$jobs: status $got_status," \
                    "stderr '$(cat "$scratch/err")', $(wc -c <"$scratch/limited") bytes ending" \
                    "'$(tail -c 20 "$scratch/limited")'"
                failures=$((failures + 1))
            fi
        done
    done
done
# The same where the limit falls inside a long field quoted back, written from the input
# line itself: the file keeps the answer before it, not the start of the cut one.
{ printf '0\t5\t10\t0\t100\n0\t1\t1\t0\t'; sevens 200000; printf 'x\n'; } >"$scratch/quoting"
for jobs in 1 4; do
    selected "file-size-limit-in-a-quoted-field-jobs-$jobs" || continue
    { (
        trap '' XFSZ
        ulimit -f 100
        exec "${tool[@]}" -s . -j $jobs <"$scratch/quoting" >"$scratch/out"
    ) 2>"$scratch/err"; } 2>/dev/null
    check "file-size-limit-in-a-quoted-field-jobs-$jobs" 1 $? 50 \
        "interpolate: write error: File too large"
done
rm -f "$scratch/out"

# SIGTERM, SIGINT and SIGHUP at random moments of a run that would not end by itself, to a
# file and to a pipe, on one thread, four and the default: the output ends on a whole answer
# and the run by the signal (a shell sees 128 and its number). Each signal comes once the
# output holds a random number of bytes, up to 2 MB: waited for on the file, read off the
# pipe. A background job starts with SIGINT ignored, which env puts back to the default.
signal_runs=${SIGNAL_RUNS:-20}
mkfifo "$scratch/answers"
for signal in TERM INT HUP; do
    status=$((128 + $(kill -l $signal)))
    for output in file pipe; do
        for ((run = 0; run < signal_runs; ++run)); do
            jobs_option=()
            ((run % 3 == 0)) && jobs_option=(-j 1)
            ((run % 3 == 1)) && jobs_option=(-j 4)
            row=signal-$signal-to-$output-jobs-${jobs_option[1]:-default}
            selected "$row" || continue
            bytes=$(((RANDOM * 32768 + RANDOM) % 2000000 + 1))
            target=$scratch/signalled
            [[ $output == pipe ]] && target=$scratch/answers
            : >"$scratch/signalled"
            yes $'0\t1\t3\t0\t1' 2>/dev/null |
                env --default-signal=INT "${bare[@]}" -s . "${jobs_option[@]}" >"$target" \
                    2>"$scratch/err" &
            pid=$!
            if [[ $output == file ]]; then
                deadline=$((SECONDS + run_limit))
                while (($(stat -c %s "$scratch/signalled") < bytes)) && kill -0 $pid 2>/dev/null &&
                    ((SECONDS < deadline)); do
                    :
                done
                kill -s $signal $pid
            else
                { timeout "$run_limit" head -c $bytes && kill -s $signal $pid &&
                    timeout "$run_limit" cat; } <"$scratch/answers" >"$scratch/signalled"
            fi
            ended $pid "the run to end by SIG$signal, sent after $bytes bytes" \
                >>"$scratch/err" 2>/dev/null
            got_status=$?
            if [[ $got_status != "$status" || -s $scratch/err ]] ||
                [[ -s $scratch/signalled && $(tail -c 1 "$scratch/signalled") != "" ]] ||
                grep -qvx $third "$scratch/signalled"; then
                echo "FAIL $row: after $bytes bytes," \
                    "status $got_status, stderr '$(cat "$scratch/err")', ending" \
                    "'$(tail -c 20 "$scratch/signalled")'"
                failures=$((failures + 1))
                break
            fi
        done
    done
done

# A stop signal ignored from the start stays ignored (nohup's SIGHUP): sent between two
# lines, the run goes on to the end of its input.
if selected hup-ignored-from-the-start; then
    rm -f "$scratch/out"
    (trap '' HUP && exec "${bare[@]}" -s . <"$scratch/answers" >"$scratch/out" 2>"$scratch/err") &
    pid=$!
    {
        printf '0\t5\t10\t0\t100\n'
        deadline=$((SECONDS + run_limit))
        until [[ -s $scratch/out ]] || ! kill -0 $pid 2>/dev/null; do
            ((SECONDS < deadline)) || { echo "timed out waiting for the first answer" >>"$scratch/err"; break; }
        done
        kill -s HUP $pid
        printf '1\t2\t3\t10\t30\n'
    } >"$scratch/answers"
    ended $pid "the run to end at the end of its input" >>"$scratch/err" 2>/dev/null
    check hup-ignored-from-the-start 0 $? $'50\n20' ""
fi

# The rows that watch a run from outside while it waits (stop_rows.py): a stop signal on idle
# input, a pipe or a terminal; a second one while the output pipe is full; the bytes written
# after one; the threads --jobs starts. ROWS chooses among them as among the others.
stop_rows=()
while read -r name; do
    selected "$name" && stop_rows+=("$name")
done < <(python3 "$(dirname "$0")/stop_rows.py" --names)
if ((${#stop_rows[@]})); then
    STOP_ROWS="${stop_rows[*]}" python3 "$(dirname "$0")/stop_rows.py" "$run_limit" "${bare[@]}"
    failures=$((failures + $?))
fi

# Every read is checked: a directory, a closed standard input, a disk failing part-way, after
# whose failure the answers to the whole lines before it are written and the cut line is not.
"${tool[@]}" -s . </ >"$scratch/out" 2>"$scratch/err"
check stdin-directory 1 $? "" "interpolate: read error: Is a directory"
"${tool[@]}" -s . <&- >"$scratch/out" 2>"$scratch/err"
check stdin-closed 1 $? "" "interpolate: read error: Bad file descriptor"
if [[ -n ${FAILING_READ:-} ]]; then
    for ((i = 0; i < 10000; ++i)); do printf '0\t5\t10\t0\t100\n'; done >"$scratch/many"
    # 100000 bytes are 7692 lines of 13 bytes and 4 bytes of the next.
    for jobs in 1 4; do
        LD_PRELOAD=$FAILING_READ FAIL_READ_AFTER=100000 \
            ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 \
            "${tool[@]}" -s . -j $jobs <"$scratch/many" >"$scratch/out" 2>"$scratch/err"
        check "read-error-part-way-jobs-$jobs" 1 $? "$(yes 50 | head -n 7692)" \
            "interpolate: read error: Input/output error"
    done
fi

# Memory: a line costs about its length, the answer that quotes it included; when
# memory runs out anyway the answers before the line are written whole, then the line's
# number. Not under sanitizers or an emulator, whose own mappings are beyond these limits.
if [[ ${ADDRESS_SPACE_ROWS:-1} == 1 ]]; then
    for jobs in 1 4 default; do
        jobs_option=(-j "$jobs")
        [[ $jobs == default ]] && jobs_option=()
        selected "hundred-million-tabs-in-250-mb-jobs-$jobs" &&
            { printf '0\t5\t10\t0\t100\n'; head -c 100000000 /dev/zero | tr '\0' '\t'; printf '\n'; } |
            (ulimit -v 250000 && exec "${tool[@]}" -s . "${jobs_option[@]}") >"$scratch/out" 2>"$scratch/err"
        check "hundred-million-tabs-in-250-mb-jobs-$jobs" 0 $? \
            $'50\nerror: line 2: expected 5 fields separated by TAB, found 100000001' ""
        selected "line-beyond-address-space-jobs-$jobs" &&
            { printf '0\t5\t10\t0\t100\n0\t1\t1\t0\t'; head -c 300000000 /dev/zero | tr '\0' 7
              printf '\n0\t5\t10\t0\t100\n'; } 2>/dev/null |
            (ulimit -v 200000 && exec "${tool[@]}" -s . "${jobs_option[@]}") >"$scratch/out" 2>"$scratch/err"
        check "line-beyond-address-space-jobs-$jobs" 1 $? 50 "interpolate: line 2: out of memory"
        # A line's buffer grows by an eighth at a time, not to twice the line, and its answer
        # quotes the field from there, not from a copy: a 100 MB field, quoted back, fits in
        # 125,000 KiB (about 108,000 are needed).
        selected "hundred-mb-field-quoted-in-125-mb-jobs-$jobs" &&
            { printf '0\t1\t1\t0\t'; head -c 100000000 /dev/zero | tr '\0' 7; printf '\n'; } |
            (ulimit -v 125000 && exec "${tool[@]}" -s . "${jobs_option[@]}") >"$scratch/quoted" 2>"$scratch/err"
        status=$?
        if selected "hundred-mb-field-quoted-in-125-mb-jobs-$jobs" &&
            { [[ $status != 0 || -s $scratch/err ]] || ! cmp -s "$scratch/quoted" <(
            printf "EConvertError: '"; head -c 100000000 /dev/zero | tr '\0' 7
            printf "' is not a valid floating point value\n"); }; then
            echo "FAIL hundred-mb-field-quoted-in-125-mb-jobs-$jobs: status $status, stderr '$(head -c 200 "$scratch/err")'"
            failures=$((failures + 1))
        fi
        rm -f "$scratch/quoted"
    done

    # Threads give way to a limit on address space: under whatever limit one thread
    # finishes, four, as many as the processors (the default) or 256 finish too, with the same
    # answers and nothing said. The least limit of one thread is found by halving; the
    # others may take a little more (the wider ring's bookkeeping, the heap as the threads
    # leave it): a few pages on short lines, less than a megabyte with a long line among them,
    # whose growth, failing, gives the threads up for one answering from that line on.
    yes $'0\t5\t10\t0\t100' | head -n 600000 >"$scratch/many-short"
    yes 50 | head -n 600000 >"$scratch/many-short-expected"
    # A line of 30 MB and one of 10 MB, whose growth meets the threads' stacks and blocks.
    for length in 30000000 10000000; do
        { yes $'0\t5\t10\t0\t100' | head -n 500000; printf '0\t1\t1\t0\t'
          head -c $length /dev/zero | tr '\0' 7; printf 'x\n'; yes $'0\t5\t10\t0\t100' | head -n 500000
        } >"$scratch/long-$length-among-short"
        { yes 50 | head -n 500000; printf "EConvertError: '"; head -c $length /dev/zero | tr '\0' 7
          printf "x' is not a valid floating point value\n"; yes 50 | head -n 500000
        } >"$scratch/long-$length-among-short-expected"
    done
    # finishes_under INPUT LIMIT ARGS...: the answers to INPUT whole under LIMIT KiB.
    finishes_under() {
        local input=$1 limit=$2
        shift 2
        (ulimit -v "$limit" && exec "${tool[@]}" -s . "$@") <"$scratch/$input" \
            >"$scratch/out" 2>"$scratch/err" &&
            cmp -s "$scratch/out" "$scratch/$input-expected" && [[ ! -s $scratch/err ]]
    }
    # least_limit CHECK INPUT LOW HIGH ARGS...: the least limit in (LOW, HIGH] KiB, within 16,
    # under which `CHECK INPUT LIMIT ARGS...` holds.
    least_limit() {
        local check=$1 input=$2 low=$3 high=$4 middle
        shift 4
        while ((high - low > 16)); do
            middle=$(((low + high) / 2))
            if "$check" "$input" $middle "$@"; then high=$middle; else low=$middle; fi
        done
        echo $high
    }
    if selected short-lines-in-80-mb && ! finishes_under many-short 80000; then
        echo "FAIL short-lines-in-80-mb: status, stderr '$(head -c 200 "$scratch/err")'"
        failures=$((failures + 1))
    fi
    # A long line among short ones costs, beyond what the short lines alone take, its length
    # (the line, which its answer quotes where it lies) and an eighth more for the line's
    # growth, on any jobs count: not a copy for its answer, nor a buffer of its size kept for
    # each block after it.
    wanted=()
    for jobs in 1 4 default; do
        selected "long-line-among-short-in-its-own-memory-jobs-$jobs" && wanted+=("$jobs")
    done
    if ((${#wanted[@]})); then
        short_lines=$(least_limit finishes_under many-short 2000 200000 -j 1)
        long_line=$(((30000000 + 30000000 / 8) / 1024 + short_lines))
        for jobs in "${wanted[@]}"; do
            jobs_option=(-j "$jobs")
            [[ $jobs == default ]] && jobs_option=()
            if ! finishes_under long-30000000-among-short $long_line "${jobs_option[@]}"; then
                echo "FAIL long-line-among-short-in-its-own-memory-jobs-$jobs: $long_line KiB" \
                    "($short_lines for the short lines alone), stderr '$(head -c 200 "$scratch/err")'"
                failures=$((failures + 1))
            fi
        done
    fi
    # INPUT:MARGIN:JOBS. With the 10 MB line, 256 jobs (39 threads) leave the heap a megabyte
    # or more above one thread's in a few loaded runs in a hundred: that row holds four jobs
    # and the default.
    for row in many-short:64:4,default,256 long-30000000-among-short:1024:4,default,256 \
        long-10000000-among-short:1024:4,default; do
        IFS=: read -r input margin jobs_counts <<<"$row"
        wanted=()
        for jobs in ${jobs_counts//,/ }; do
            selected "$input-jobs-$jobs-under-the-limit-of-jobs-1" && wanted+=("$jobs")
        done
        ((${#wanted[@]})) || continue
        high=$(least_limit finishes_under "$input" 2000 200000 -j 1)
        for jobs in "${wanted[@]}"; do
            jobs_option=(-j "$jobs")
            [[ $jobs == default ]] && jobs_option=()
            if ! finishes_under "$input" $((high + margin)) "${jobs_option[@]}"; then
                echo "FAIL $input-jobs-$jobs-under-the-limit-of-jobs-1: $((high + margin)) KiB, stderr '$(head -c 200 "$scratch/err")'"
                failures=$((failures + 1))
            fi
        done
    done
    rm -f "$scratch/out"

    # The least limit each jobs count finishes under, found by halving, is that of one thread
    # within a megabyte, and each finishes under every limit above it, on 5,000,000 empty
    # lines, 2,000,000 requests and a field of 100 MiB among short lines; below it, the line
    # named is the first not answered. The line numbers show where memory ran out: the
    # field's line, any line before it, or the bytes after the lines read with it (at most a
    # block's 16,384 lines in all), which find no room beside the field's buffer.

    # write_input INPUT: the input named, in the scratch folder.
    write_input() {
        case $1 in
        empty-lines) yes '' | head -n 5000000 ;;
        requests) yes $'0\t5\t10\t0\t100' | head -n 2000000 ;;
        field-among-short)
            yes $'0\t5\t10\t0\t100' | head -n 277223; printf '0\t1\t1\t0\t'
            head -c 104857600 /dev/zero | tr '\0' 7; printf 'x\n'; yes $'0\t5\t10\t0\t100' | head -n 300000
            ;;
        esac >"$scratch/$1"
    }
    # runs_under INPUT LIMIT ARGS...: status 0 and nothing said, under LIMIT KiB.
    runs_under() {
        local input=$1 limit=$2
        shift 2
        (ulimit -v "$limit" && exec "${tool[@]}" -s . "$@") <"$scratch/$input" >/dev/null \
            2>"$scratch/err" && [[ ! -s $scratch/err ]]
    }
    # Each input is written, and one thread's least limit on it found, only for the rows
    # chosen: the rows below the limit need that of the field among short lines.
    below_jobs=()
    for jobs in 1 4 default 256; do
        selected "out-of-memory-line-is-first-unanswered-jobs-$jobs" && below_jobs+=("$jobs")
    done
    for input in empty-lines requests field-among-short; do
        least_jobs=()
        above_jobs=()
        for jobs in 4 default 256; do
            selected "least-limit-$input-jobs-$jobs" && least_jobs+=("$jobs")
            selected "limit-above-one-thread-$input-jobs-$jobs" && above_jobs+=("$jobs")
        done
        [[ ${#least_jobs[@]} != 0 || ${#above_jobs[@]} != 0 ||
            ($input == field-among-short && ${#below_jobs[@]} != 0) ]] || continue
        write_input $input
        one=$(least_limit runs_under $input 2000 400000 -j 1)
        for jobs in "${least_jobs[@]}"; do
            jobs_option=(-j "$jobs")
            [[ $jobs == default ]] && jobs_option=()
            least=$(least_limit runs_under $input $((one - 2048)) $((one + 2048)) "${jobs_option[@]}")
            if ((least > one + 1024 || least < one - 1024)); then
                echo "FAIL least-limit-$input-jobs-$jobs: $least KiB, one thread's $one KiB"
                failures=$((failures + 1))
            fi
        done
        # Above it too, where the threads start and fill what they may hold.
        for jobs in "${above_jobs[@]}"; do
            jobs_option=(-j "$jobs")
            [[ $jobs == default ]] && jobs_option=()
            for limit in $((one + 1024)) $((one * 9 / 8)) $((one * 5 / 4)) $((one * 3 / 2)) \
                $((one * 2)) $((one * 3)); do
                if ! runs_under $input $limit "${jobs_option[@]}"; then
                    echo "FAIL limit-above-one-thread-$input-jobs-$jobs: $limit KiB, stderr" \
                        "'$(head -c 200 "$scratch/err")'"
                    failures=$((failures + 1))
                fi
            done
        done
        [[ $input == field-among-short ]] || rm "$scratch/$input"
    done
    # one: the least limit of one thread for the field among short lines, from the loop above.
    # Below it memory runs out about the field's line, as said above, or now and then a run
    # finishes; most runs do not.
    for jobs in "${below_jobs[@]}"; do
        jobs_option=(-j "$jobs")
        [[ $jobs == default ]] && jobs_option=()
        ran_out=0
        for limit in $((one - 100)) $((one - 300)) $((one - 500)) $((one - 700)); do
            (ulimit -v $limit && exec "${tool[@]}" -s . "${jobs_option[@]}") \
                <"$scratch/field-among-short" >"$scratch/out" 2>"$scratch/err"
            answers=$(wc -l <"$scratch/out")
            [[ ! -s $scratch/err && $answers == 577224 ]] && continue
            ran_out=$((ran_out + 1))
            if [[ $(cat "$scratch/err") != "interpolate: line $((answers + 1)): out of memory" ]] ||
                ((answers > 277223 + 16384)); then
                echo "FAIL out-of-memory-line-is-first-unanswered-jobs-$jobs: under $limit KiB," \
                    "$answers answers, stderr '$(head -c 200 "$scratch/err")'"
                failures=$((failures + 1))
            fi
        done
        if ((ran_out < 2)); then
            echo "FAIL out-of-memory-line-is-first-unanswered-jobs-$jobs: $ran_out of 4 runs ran out"
            failures=$((failures + 1))
        fi
    done
    rm -f "$scratch/out" "$scratch/field-among-short"
fi

# A memory limit on the control group kills a program that goes over it, leaving it no fall
# back: the default jobs hold about what one thread holds (its peak in the group, within 4 MB)
# and finish where --jobs 1 does, with its answers, in a group of 16 and of 32 MB on 5M empty
# lines and of 8 MB on 85 MB of requests. A group is made for each run, below this script's
# own (v1's memory controller, else v2's), which needs root and a controller the system lets
# groups be made in; the rows are skipped otherwise.
# memory_cgroup: makes a group, in $cgroup, with its limit's file and its peak's (empty when
# the kernel keeps none) named in $cgroup_limit and $cgroup_peak; false, with the reason in
# $cgroup_skip, where it cannot be made.
memory_cgroup() {
    local own
    own=$(sed -n 's/^[0-9]*:\([^:]*,\)\{0,1\}memory\(,[^:]*\)\{0,1\}:\(.*\)$/\3/p' /proc/self/cgroup)
    if [[ -n $own && -d /sys/fs/cgroup/memory$own ]]; then
        cgroup=/sys/fs/cgroup/memory${own%/}/interpolate-test-$$
        cgroup_limit=memory.limit_in_bytes cgroup_peak=memory.max_usage_in_bytes
    else
        own=$(sed -n 's/^0::\(.*\)$/\1/p' /proc/self/cgroup)
        cgroup=/sys/fs/cgroup${own%/}/interpolate-test-$$ cgroup_limit=memory.max cgroup_peak=memory.peak
    fi
    if [[ -z $own ]]; then
        cgroup_skip="no memory controller in /proc/self/cgroup"
    elif ! mkdir "$cgroup" 2>/dev/null; then
        cgroup_skip="cannot make a group below $own (not root, or read-only)"
    elif [[ ! -w $cgroup/$cgroup_limit ]]; then
        rmdir "$cgroup"
        cgroup_skip="the memory controller is not enabled for groups below $own"
    else
        [[ -r $cgroup/$cgroup_peak ]] || cgroup_peak=""
        return 0
    fi
    return 1
}
# in_cgroup INPUT MEGABYTES ARGS...: runs the program in a new group of that limit, its
# answers compared with $scratch/cgroup-expected; sets $statuses (the program's, then 0 when
# the answers are the same) and $peak (bytes; 0 where the kernel keeps none).
in_cgroup() {
    local input=$1 megabytes=$2
    shift 2
    memory_cgroup || return 1
    echo $((megabytes * 1024 * 1024)) >"$cgroup/$cgroup_limit"
    # Only the program is in the group: its input was read in outside it, and its output
    # goes to a pipe, whose reader is outside too.
    sh -c 'echo $$ >"$1/cgroup.procs" && shift && exec "$@"' sh "$cgroup" \
        "${tool[@]}" -s . "$@" <"$scratch/$input" 2>"$scratch/err" | cmp -s - "$scratch/cgroup-expected"
    statuses=("${PIPESTATUS[@]}")
    peak=0
    [[ -n $cgroup_peak ]] && peak=$(cat "$cgroup/$cgroup_peak")
    rmdir "$cgroup"
}
if [[ ${ADDRESS_SPACE_ROWS:-1} != 1 ]]; then
    echo "skipped the rows in a memory cgroup: not under sanitizers or an emulator"
elif memory_cgroup && rmdir "$cgroup"; then
    trap 'rmdir "$cgroup" 2>/dev/null; rm -rf "$scratch"' EXIT
    head -c 5000000 /dev/zero | tr '\0' '\n' >"$scratch/empty-lines"
    yes $'0\t5\t10\t0\t100.5' | head -c 85000000 >"$scratch/requests"
    for row in empty-lines:16 empty-lines:32 requests:8; do
        IFS=: read -r input megabytes <<<"$row"
        selected "$input-in-a-$megabytes-mb-cgroup-jobs-default" || continue
        "${tool[@]}" -s . -j 1 <"$scratch/$input" >"$scratch/cgroup-expected"
        in_cgroup "$input" "$megabytes" -j 1
        one_thread_peak=$peak
        in_cgroup "$input" "$megabytes"
        if [[ ${statuses[*]} != "0 0" || -s $scratch/err ]] || ((peak > one_thread_peak + 4 * 1024 * 1024)); then
            echo "FAIL $input-in-a-$megabytes-mb-cgroup-jobs-default: status ${statuses[0]}," \
                "answers $( ((statuses[1] == 0)) && echo equal || echo differ), peak $peak bytes" \
                "against $one_thread_peak on one job, stderr '$(head -c 200 "$scratch/err")'"
            failures=$((failures + 1))
        fi
    done
    rm -f "$scratch/empty-lines" "$scratch/requests" "$scratch/cgroup-expected"
else
    echo "skipped the rows in a memory cgroup: $cgroup_skip"
fi

# Its own output as input is refused as cat refuses it: standard output the file standard
# input reads, while input is left to read, wherever the output stands (appended, at the
# reading point, behind it once a header is read off); before anything is read or written,
# on every jobs count. An empty file, one truncated by the redirection (`> f`) or one read to
# its end has nothing to read back, and the run goes on as cat's does.
own_output() {
    case $1 in
    append) "${tool[@]}" "${@:2}" <"$scratch/own" >>"$scratch/own" ;;
    read-write) "${tool[@]}" "${@:2}" <"$scratch/own" 1<>"$scratch/own" ;;
    behind-reading) (read -r header && "${tool[@]}" "${@:2}" 1<>"$scratch/own") <"$scratch/own" ;;
    truncate) "${tool[@]}" "${@:2}" <"$scratch/own" >"$scratch/own" ;;
    read-to-end) (cat >/dev/null && "${tool[@]}" "${@:2}" >>"$scratch/own") <"$scratch/own" ;;
    esac
}
for jobs in 1 4 default; do
    jobs_option=(-j "$jobs")
    [[ $jobs == default ]] && jobs_option=()
    for row in "append 1 three" "read-write 1 three" "behind-reading 1 three" "append 0 empty" \
        "truncate 0 empty" "read-to-end 0 three"; do
        read -r redirect status after <<<"$row"
        selected "input-is-output-$redirect-$after-jobs-$jobs" || continue
        cp "$scratch/three" "$scratch/own"
        [[ $redirect == append && $after == empty ]] && : >"$scratch/own"
        cp "$scratch/own" "$scratch/own-before"
        own_output "$redirect" -s . "${jobs_option[@]}" 2>"$scratch/err"
        got_status=$?
        err="interpolate: input file is output file"
        [[ $status == 0 ]] && err=""
        [[ $after == empty ]] && : >"$scratch/own-before"
        if [[ $got_status != "$status" || $(cat "$scratch/err") != "$err" ]] ||
            ! cmp -s "$scratch/own-before" "$scratch/own"; then
            echo "FAIL input-is-output-$redirect-$after-jobs-$jobs: status $got_status," \
                "stderr '$(cat "$scratch/err")', file '$(head -c 100 "$scratch/own")'"
            failures=$((failures + 1))
        fi
    done
done

# A co-process writes a line and waits for its answer before it writes the next: from the
# start, also with standard input left non-blocking, where a read finds no input yet and waits
# for it, and after more lines than a block at once, which start the threads.
for run in 1 4 4-non-blocking 4-threads-running; do
    selected "co-process-jobs-$run" || continue
    jobs=${run%%-*}
    wrapper=()
    [[ $run == *-non-blocking ]] && wrapper=(non_blocking 0)
    coproc answering { "${wrapper[@]}" "${tool[@]}" -s . -j $jobs; }
    to=${answering[1]}
    from=${answering[0]}
    first=1
    if [[ $run == *-threads-running ]]; then
        # 300 KB of requests whose 30 KB of answers fit in the pipe back, unread meanwhile.
        first=10001
        yes $'0\t5\t10\t0\t100.0000000000000000' | head -n 10000 >"$scratch/bulk"
        cat "$scratch/bulk" >&"$to"
        for ((i = 0; i < 10000; ++i)); do
            read -r -t 10 answer <&"$from" && [[ $answer == 50 ]] || break
        done
        if ((i < 10000)); then
            echo "FAIL co-process-jobs-$run: answer $((i + 1)) was '${answer:-(nothing in 10 s)}'"
            failures=$((failures + 1))
        fi
    fi
    while read -r request expected; do
        printf '%s\n' "${request//,/$'\t'}" >&"$to"
        if ! read -r -t 10 answer <&"$from" || [[ $answer != "$expected" ]]; then
            echo "FAIL co-process-jobs-$run: '$request' gave '${answer:-(nothing in 10 s)}'"
            failures=$((failures + 1))
            break
        fi
    done <<<"0,5,10,0,100 50
1,2,3,10,30 20
1,2 error: line $((first + 2)): expected 5 fields separated by TAB, found 2"
    exec {to}>&-
    wait "$answering_PID"
done

# Answers on many threads are the answers on one, in the same order, whatever the blocks.
if [[ -n ${CLI_CASES:-} ]] && selected jobs-8-as-jobs-1; then
    "$CLI_CASES" write 3 60000 , "$scratch/nasty" "$scratch/nasty-model"
    "${tool[@]}" -s , -j 1 <"$scratch/nasty" >"$scratch/jobs-1"
    "${tool[@]}" -s , -j 8 <"$scratch/nasty" >"$scratch/jobs-8"
    if ! cmp "$scratch/jobs-1" "$scratch/jobs-8" || ! cmp "$scratch/jobs-1" "$scratch/nasty-model"; then
        echo "FAIL jobs-8-as-jobs-1"
        failures=$((failures + 1))
    fi
fi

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

if ((rows_run == 0)); then
    echo "FAIL no row matches '$rows' (the rows of FAILING_READ and CLI_CASES run only with them)"
    failures=$((failures + 1))
fi
echo "interpolate: $failures failed"
[[ $failures -eq 0 ]]
