# Sourced by the benchmark scripts, first: their one locale, the one median of their runs and
# of their paired ratios, and the one way to print a figure against its budget.

# Every script runs again in C.UTF-8, named by LANG alone, whatever the caller's locale: its
# own figures are then read and printed with a decimal point (printf, awk and sort follow the
# locale's), and the programs it times do the same work in every locale the machine has.
if [[ ${LANG:-} != C.UTF-8 || -n ${LANGUAGE:-} || -n $(compgen -v LC_ || true) ]]
then
  exec "$(dirname "${BASH_SOURCE[0]}")/../scripts/in-locale.sh" C.UTF-8 "$0" "$@"
fi

# The median of the numbers on standard input, one per line; none is an error, never a 0
# that a budget would pass.
median() {
  sort -n | awk '{ v[NR] = $1 }
    END { if (NR == 0) { print "median: no figures" > "/dev/stderr"; exit 1 }
          print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The median of the ratios of pairs "A B" on standard input, one pair per line: the figures of
# interleaved runs are paired, so that what moves both sides alike cancels out.
median_of_ratios() {
  awk '{ print $1 / $2 }' | median
}

# print_ratio WHAT FIGURE [BUDGET [at-least]]: one line, "WHAT: FIGURE (budget: at most
# BUDGET)" and "ok" or "OVER BUDGET"; with at-least the figure must reach the budget instead;
# without a budget "WHAT: FIGURE" alone, for information. Printed by
# budget_line, the code that prints core_benchmarks' figures, from the build folder $build.
print_ratio() {
  "$build/bench/budget_line" "$@"
}
