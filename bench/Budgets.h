#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

// The figures a run is held to. Machines here are shared and noisy, so most budgets are
// ratios of two benchmarks run in the same process; a few are plain times. Each benchmark
// file registers its own; the run prints every budget whose benchmarks ran.

// time(numerator) / time(denominator), printed for information.
void RegisterRatio(std::string what, std::string numerator, std::string denominator);
// time(numerator) / time(denominator) at most maxRatio.
void RegisterRatioBudget(std::string what, std::string numerator, std::string denominator,
                         double maxRatio);
// time(benchmark) at most maxSeconds.
void RegisterTimeBudget(std::string what, std::string benchmark, double maxSeconds);

// The console output as usual, keeping the CPU time per iteration of every run (the median
// over repetitions) to judge the budgets by at the end.
class BudgetReporter : public benchmark::ConsoleReporter {
  public:
    BudgetReporter();
    void ReportRuns(const std::vector<Run>& runs) override;
    // One line per budget whose benchmarks ran: the figure, and against its limit "ok" or
    // "OVER BUDGET".
    void PrintBudgets(std::ostream& out) const;

  private:
    std::map<std::string, std::vector<double>> secondsPerIteration_;
    // With --benchmark_report_aggregates_only only the aggregates are reported.
    std::map<std::string, double> medianSeconds_;
    bool secondsOf(const std::string& benchmark, double& seconds) const;
};
