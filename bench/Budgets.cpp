/*
 * Holds the registered budgets in one list for the whole process and judges them by the times of
 * the benchmarks that ran. ReportRuns stores seconds per iteration under each run's name, and
 * printBudgets looks those names up, so it has to come after the runs. A budget whose names have
 * no stored time is skipped and does not count as over.
 */
#include "Budgets.h"

#include "BudgetLine.h"

#include <optional>
#include <unistd.h>

namespace {

struct Budget {
    std::string what;
    std::string numerator;
    std::string denominator;     // empty for a plain time
    std::optional<double> limit; // at most; none: printed for information
};

// Built on first use, because benchmark files register from initializers of their own globals,
// which may run before those of this file.
std::vector<Budget>& budgets() {
    static std::vector<Budget> registered;
    return registered;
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
        // A failed run leaves no time behind, and zero iterations would make the division below
        // meaningless.
        if (run.error_occurred || run.iterations == 0)
            continue;
        // Half a second over 1000 iterations is stored as 0.0005. With repetitions the first one's
        // time stands until the median replaces it.
        const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
        // Repeated runs are judged by the library's own median of them.
        if (run.run_type == Run::RT_Iteration)
            seconds_.try_emplace(run.run_name.str(), seconds);
        else if (run.aggregate_name == "median")
            seconds_.insert_or_assign(run.run_name.str(), seconds);
    }
}

bool BudgetReporter::secondsOf(const std::string& benchmark, double& seconds) const {
    const auto found = seconds_.find(benchmark);
    if (found == seconds_.end())
        return false;
    seconds = found->second;
    return true;
}

bool BudgetReporter::printBudgets(std::ostream& out) const {
    bool allWithin = true;
    for (const Budget& budget : budgets()) {
        double numerator = 0;
        double denominator = 0;
        if (!secondsOf(budget.numerator, numerator))
            continue;
        // An empty denominator marks a plain time, which needs only one benchmark to have run.
        const bool isTime = budget.denominator.empty();
        if (!isTime && !secondsOf(budget.denominator, denominator))
            continue;
        if (isTime) {
            // Times and limits are kept in seconds but printed in milliseconds, so a limit of 0.1
            // reads "at most 100 ms".
            std::optional<double> limitMs;
            if (budget.limit)
                limitMs = *budget.limit * 1e3;
            // &= still evaluates its right side once allWithin is false, so later budgets are
            // printed too.
            allWithin &= PrintBudgetLine(out, budget.what, numerator * 1e3, limitMs,
                                         BudgetSense::atMost, "ms");
        } else {
            allWithin &= PrintBudgetLine(out, budget.what, numerator / denominator, budget.limit);
        }
    }
    return allWithin;
}
