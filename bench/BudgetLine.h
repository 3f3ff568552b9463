#pragma once

#include <optional>
#include <ostream>
#include <string_view>

// Whether a figure is held below its budget (a time, a ratio of times) or above it.
enum class BudgetSense { atMost, atLeast };

// The one line every benchmark program and script prints for a figure:
// "WHAT: FIGURE[ UNIT] (budget: at most LIMIT[ UNIT])  ok", or "  OVER BUDGET"; without a
// limit the figure alone, for information. True unless the figure is over its budget.
bool PrintBudgetLine(std::ostream& out, std::string_view what, double figure,
                     std::optional<double> limit, BudgetSense sense = BudgetSense::atMost,
                     std::string_view unit = {});
