#!/usr/bin/env bash
# By hand, not in the suite (some minutes): the tool under a limit on address space, many
# runs at each point. For 5,000,000 empty lines, 2,000,000 requests and a field of 100 MiB
# among short lines: one thread's least limit, found by halving, then RUNS runs of jobs 1, 4,
# the default and 256 at that limit and a megabyte above it, counted as they finish. Then
# 8 * RUNS runs over the 700 KiB below one thread's limit for the field, on the four jobs
# counts in turn, each run that runs out of memory checked to name the first line not
# answered (the count of answers written plus one).
# Usage: limits_soak.sh TOOL [RUNS] (default 20). Exits 1 when a count falls short.
set -uo pipefail
tool=$1
runs=${2:-20}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

yes '' | head -n 5000000 >"$scratch/empty-lines"
yes $'0\t5\t10\t0\t100' | head -n 2000000 >"$scratch/requests"
{ yes $'0\t5\t10\t0\t100' | head -n 277223; printf '0\t1\t1\t0\t'
  head -c 104857600 /dev/zero | tr '\0' 7; printf 'x\n'; yes $'0\t5\t10\t0\t100' | head -n 300000
} >"$scratch/field-among-short"

# jobs_option JOBS: the option that asks for JOBS, none for the default.
jobs_option() { [[ $1 == default ]] || echo "-j $1"; }
runs_under() {
    local input=$1 limit=$2
    shift 2
    (ulimit -v "$limit" && exec "$tool" -s . "$@") <"$scratch/$input" >/dev/null \
        2>"$scratch/err" && [[ ! -s $scratch/err ]]
}

for input in empty-lines requests field-among-short; do
    low=2000
    high=400000
    while ((high - low > 16)); do
        middle=$(((low + high) / 2))
        if runs_under $input $middle -j 1; then high=$middle; else low=$middle; fi
    done
    one=$high
    echo "$input: one thread's least limit $one KiB"
    for jobs in 1 4 default 256; do
        for limit in $one $((one + 1024)); do
            finished=0
            for ((run = 0; run < runs; ++run)); do
                # shellcheck disable=SC2046
                runs_under $input $limit $(jobs_option $jobs) && finished=$((finished + 1))
            done
            echo "  jobs $jobs under $limit KiB: $finished of $runs finished"
            ((limit > one && finished < runs)) && failed=1
        done
    done
done

ran_out=0
wrong=0
for ((run = 0; run < 8 * runs; ++run)); do
    jobs=(1 4 default 256)
    jobs=${jobs[run % 4]}
    limit=$((one - RANDOM % 700))
    # shellcheck disable=SC2046
    (ulimit -v $limit && exec "$tool" -s . $(jobs_option $jobs)) <"$scratch/field-among-short" \
        >"$scratch/out" 2>"$scratch/err"
    [[ -s $scratch/err ]] || continue
    ran_out=$((ran_out + 1))
    answers=$(wc -l <"$scratch/out")
    if [[ $(cat "$scratch/err") != "interpolate: line $((answers + 1)): out of memory" ]]; then
        wrong=$((wrong + 1))
        echo "  jobs $jobs under $limit KiB: $answers answers, $(cat "$scratch/err")"
    fi
done
echo "field-among-short below $one KiB: $((8 * runs)) runs, $ran_out ran out of memory," \
    "$wrong named another line than the first not answered"
((wrong > 0)) && failed=1
exit $failed
