#include "Budgets.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

// A benchmark that stops with an error fails the run. The budgets only inform, since these
// machines are shared and a brief run is noisy, unless ENFORCE_BUDGETS=1 asks for a run
// over budget to fail too, on a machine quiet enough to judge by.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::cout << '\n';
    const bool withinBudgets = reporter.printBudgets(std::cout);
    benchmark::Shutdown();
    const char* enforce = std::getenv("ENFORCE_BUDGETS");
    const bool binding = enforce && std::strcmp(enforce, "1") == 0;
    if (reporter.anyError()) {
        std::cerr << "core_benchmarks: a benchmark stopped with an error\n";
        return 1;
    }
    if (binding && !withinBudgets) {
        std::cerr << "core_benchmarks: over budget (ENFORCE_BUDGETS=1)\n";
        return 1;
    }
    return 0;
}
