#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The figures a run is held to. Machines here are shared and noisy, so most budgets are
// ratios of two benchmarks run in the same process; a few are plain times. Each benchmark
// file registers its own; the run prints every budget whose benchmarks ran.

// time(numerator) / time(denominator), at most atMost if given, else printed for information.
void RegisterRatio(std::string what, std::string numerator, std::string denominator,
                   std::optional<double> atMost = std::nullopt);
// time(benchmark) at most atMostSeconds.
void RegisterTime(std::string what, std::string benchmark, double atMostSeconds);

// The console output as usual, keeping the CPU time per iteration of every benchmark (the
// median over repetitions, when repeated) to judge the budgets by at the end.
class BudgetReporter : public benchmark::ConsoleReporter {
  public:
    BudgetReporter();
    void ReportRuns(const std::vector<Run>& runs) override;
    // One line per budget whose benchmarks ran, as the benchmark scripts print theirs:
    // "WHAT: FIGURE (budget: at most LIMIT)  ok" or "OVER BUDGET". False if one is over.
    bool printBudgets(std::ostream& out) const;
    // A benchmark stopped with an error: its figures mean nothing.
    bool anyError() const { return anyError_; }

  private:
    std::map<std::string, double> seconds_;
    bool anyError_ = false;
    bool secondsOf(const std::string& benchmark, double& seconds) const;
};
