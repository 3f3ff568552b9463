# Sourced by the benchmark scripts: the one median of their runs, and the one way to print a
# figure against its budget.

# The median of the numbers on standard input, one per line.
median() {
  sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# print_ratio WHAT FIGURE BUDGET [at-least]: one line, "WHAT: FIGURE (budget: at most BUDGET)"
# and "ok" or "OVER BUDGET"; with at-least the figure must reach the budget instead. Printed by
# budget_line, the code that prints core_benchmarks' figures, from the build folder $build.
print_ratio() {
  "$build/bench/budget_line" "$@"
}
