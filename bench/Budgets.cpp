#include "Budgets.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

struct Budget {
    std::string what;
    std::string numerator;
    std::string denominator;     // empty for a plain time
    std::optional<double> limit; // at most; none: printed for information
};

std::vector<Budget>& budgets() {
    static std::vector<Budget> registered;
    return registered;
}

std::string formatted(const char* format, double value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

void RegisterRatio(std::string what, std::string numerator, std::string denominator,
                   std::optional<double> atMost) {
    budgets().push_back({std::move(what), std::move(numerator), std::move(denominator), atMost});
}

void RegisterTime(std::string what, std::string benchmark, double atMostSeconds) {
    budgets().push_back({std::move(what), std::move(benchmark), "", atMostSeconds});
}

// The library applies --benchmark_color only to the reporter it makes itself.
BudgetReporter::BudgetReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

void BudgetReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred)
            anyError_ = true;
        if (run.error_occurred || run.iterations == 0)
            continue;
        const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
        if (run.run_type == Run::RT_Iteration)
            secondsPerIteration_[run.benchmark_name()].push_back(seconds);
        else if (run.aggregate_name == "median")
            medianSeconds_[run.run_name.str()] = seconds;
    }
}

bool BudgetReporter::secondsOf(const std::string& benchmark, double& seconds) const {
    if (const auto median = medianSeconds_.find(benchmark); median != medianSeconds_.end()) {
        seconds = median->second;
        return true;
    }
    const auto found = secondsPerIteration_.find(benchmark);
    if (found == secondsPerIteration_.end())
        return false;
    std::vector<double> times = found->second;
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    seconds = times[times.size() / 2];
    return true;
}

bool BudgetReporter::PrintBudgets(std::ostream& out) const {
    bool allWithin = true;
    for (const Budget& budget : budgets()) {
        double numerator = 0;
        double denominator = 0;
        if (!secondsOf(budget.numerator, numerator))
            continue;
        const bool isTime = budget.denominator.empty();
        if (!isTime && !secondsOf(budget.denominator, denominator))
            continue;
        const double figure = isTime ? numerator : numerator / denominator;
        out << budget.what << ": "
            << (isTime ? formatted("%.3f ms", figure * 1e3) : formatted("%.3f", figure));
        if (budget.limit) {
            const bool within = figure <= *budget.limit;
            allWithin = allWithin && within;
            out << (isTime ? formatted(" (budget: at most %.0f ms)", *budget.limit * 1e3)
                           : formatted(" (budget: at most %.2f)", *budget.limit))
                << (within ? "  ok" : "  OVER BUDGET");
        }
        out << '\n';
    }
    return allWithin;
}
