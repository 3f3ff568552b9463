#include "BudgetLine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

bool readNumber(const char* text, double& number) {
    char* end = nullptr;
    number = std::strtod(text, &end);
    return end != text && *end == '\0';
}

} // namespace

// The benchmark scripts' figures, printed by the same code as core_benchmarks' own; without a
// budget, the figure alone, for information.
// Usage: budget_line WHAT FIGURE [BUDGET [at-least]]
int main(int argc, char** argv) {
    if (argc < 3 || argc > 5 || (argc == 5 && std::strcmp(argv[4], "at-least") != 0)) {
        std::fprintf(stderr, "usage: budget_line WHAT FIGURE [BUDGET [at-least]]\n");
        return 2;
    }
    double figure = 0, limit = 0;
    if (!readNumber(argv[2], figure) || (argc >= 4 && !readNumber(argv[3], limit))) {
        std::fprintf(stderr, "budget_line: '%s' or '%s' is not a number\n", argv[2],
                     argc >= 4 ? argv[3] : "");
        return 2;
    }
    PrintBudgetLine(std::cout, argv[1], figure,
                    argc >= 4 ? std::optional<double>(limit) : std::nullopt,
                    argc == 5 ? BudgetSense::atLeast : BudgetSense::atMost);
    std::cout.flush();
    return std::cout ? 0 : 1;
}
