/*
 * Writes a figure, its unit and an optional limit as one line and returns whether the limit holds.
 * A figure equal to its limit is within it, and one without a limit always passes.
 */
#include "BudgetLine.h"

#include <cstdio>
#include <string>

namespace {

std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

bool PrintBudgetLine(std::ostream& out, std::string_view what, double figure,
                     std::optional<double> limit, BudgetSense sense, std::string_view unit) {
    const std::string suffix = unit.empty() ? std::string() : " " + std::string(unit);
    out << what << ": " << formatted("%.3f", figure) << suffix;
    bool within = true;
    if (limit) {
        within = sense == BudgetSense::atMost ? figure <= *limit : figure >= *limit;
        // The limit drops needless zeros while the figure keeps three decimals: "12.500 (budget:
        // at most 20)".
        out << " (budget: " << (sense == BudgetSense::atMost ? "at most " : "at least ")
            << formatted("%g", *limit) << suffix << ')' << (within ? "  ok" : "  OVER BUDGET");
    }
    out << '\n';
    return within;
}
