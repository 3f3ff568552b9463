#include "BudgetLine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

// The benchmark scripts' figures, printed by the same code as core_benchmarks' own.
// Usage: budget_line WHAT FIGURE BUDGET [at-least]
int main(int argc, char** argv) {
    if (argc != 4 && !(argc == 5 && std::strcmp(argv[4], "at-least") == 0)) {
        std::fprintf(stderr, "usage: budget_line WHAT FIGURE BUDGET [at-least]\n");
        return 2;
    }
    char* end = nullptr;
    const double figure = std::strtod(argv[2], &end);
    const bool figureRead = end != argv[2] && *end == '\0';
    const double limit = std::strtod(argv[3], &end);
    if (!figureRead || end == argv[3] || *end != '\0') {
        std::fprintf(stderr, "budget_line: '%s' or '%s' is not a number\n", argv[2], argv[3]);
        return 2;
    }
    PrintBudgetLine(std::cout, argv[1], figure, limit,
                    argc == 5 ? BudgetSense::atLeast : BudgetSense::atMost);
    std::cout.flush();
    return std::cout ? 0 : 1;
}
