# Sourced by the benchmark scripts: the median of their runs and the one way they print a
# figure against its budget.

# The median of the numbers on standard input, one per line.
median() {
  sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# print_ratio WHAT RATIO BUDGET [at-least]: one line, "WHAT: RATIO (budget: at most BUDGET)"
# and "ok" or "OVER BUDGET"; with at-least the ratio must reach the budget instead.
print_ratio() {
  awk -v what="$1" -v ratio="$2" -v budget="$3" -v sense="${4:-at-most}" 'BEGIN {
    if (sense == "at-least") { ok = ratio >= budget; words = "at least" }
    else { ok = ratio <= budget; words = "at most" }
    printf "%s: %.3f (budget: %s %.2f)  %s\n", what, ratio, words, budget, ok ? "ok" : "OVER BUDGET"
  }'
}
