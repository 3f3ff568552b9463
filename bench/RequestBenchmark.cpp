// The whole request, ours against the obvious strtold/printf version, on the same mix.

#include "Baseline.h"
#include "Budgets.h"
#include "Failures.h"
#include "InterpolateFields.h"
#include "RequestMix.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kMixSize = 4096;

const std::vector<RequestFields>& mix() {
    static const std::vector<RequestFields> requests = RequestMix(kMixSize);
    return requests;
}

// Which failure a request ends in, by the failure's class name; "" for a result.
const char* ourOutcome(const RequestFields& f) {
    try {
        InterpolateFields(f[0], f[1], f[2], f[3], f[4], '.');
        return "";
    } catch (const Exception& failure) {
        return failure.ClassName();
    }
}

const char* baselineOutcome(const RequestFields& f) {
    try {
        BaselineRequest(f);
        return "";
    } catch (const BaselineFailure& failure) {
        switch (failure.kind) {
        case BaselineFailureKind::convert:
            return "EConvertError";
        case BaselineFailureKind::zeroDivide:
            return "EZeroDivide";
        case BaselineFailureKind::invalidOp:
            return "EInvalidOp";
        case BaselineFailureKind::overflow:
            return "EOverflow";
        }
    }
    return "?";
}

// The requests of the mix that give a result, or that fail: the two sides of the figure,
// since a failure costs both the core and the baseline a throw of a few microseconds.
std::vector<RequestFields> part(bool failing) {
    std::vector<RequestFields> requests;
    for (const RequestFields& f : mix()) {
        if ((*ourOutcome(f) != '\0') == failing)
            requests.push_back(f);
    }
    return requests;
}

const std::vector<RequestFields>& results() {
    static const std::vector<RequestFields> requests = part(false);
    return requests;
}

const std::vector<RequestFields>& failures() {
    static const std::vector<RequestFields> requests = part(true);
    return requests;
}

// The comparison is fair only if both fail on the same requests in the same way.
void requireSameOutcomes(benchmark::State& state) {
    for (const RequestFields& f : mix()) {
        const char* ours = ourOutcome(f);
        const char* theirs = baselineOutcome(f);
        if (std::strcmp(ours, theirs) != 0) {
            std::fprintf(stderr, "mix request '%s' '%s' '%s' '%s' '%s': core '%s', baseline '%s'\n",
                         f[0].c_str(), f[1].c_str(), f[2].c_str(), f[3].c_str(), f[4].c_str(), ours,
                         theirs);
            state.SkipWithError("the core and the baseline disagree on the mix");
            return;
        }
    }
}

void BM_InterpolateFields(benchmark::State& state,
                          const std::vector<RequestFields>& (*requests)()) {
    requireSameOutcomes(state);
    const std::vector<RequestFields>& list = requests();
    size_t i = 0;
    for (auto _ : state) {
        const RequestFields& f = list[i];
        i = (i + 1) % list.size();
        try {
            benchmark::DoNotOptimize(InterpolateFields(f[0], f[1], f[2], f[3], f[4], '.'));
        } catch (const Exception& failure) {
            benchmark::DoNotOptimize(failure.what());
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_InterpolateFields, mix, mix);
BENCHMARK_CAPTURE(BM_InterpolateFields, results, results);
BENCHMARK_CAPTURE(BM_InterpolateFields, failures, failures);

void BM_BaselineRequest(benchmark::State& state, const std::vector<RequestFields>& (*requests)()) {
    requireSameOutcomes(state);
    const std::vector<RequestFields>& list = requests();
    size_t i = 0;
    for (auto _ : state) {
        const RequestFields& f = list[i];
        i = (i + 1) % list.size();
        try {
            benchmark::DoNotOptimize(BaselineRequest(f));
        } catch (const BaselineFailure& failure) {
            benchmark::DoNotOptimize(failure.what());
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_BaselineRequest, mix, mix);
BENCHMARK_CAPTURE(BM_BaselineRequest, results, results);
BENCHMARK_CAPTURE(BM_BaselineRequest, failures, failures);

const bool registered =
    (RegisterRatioBudget("request: InterpolateFields / strtold-printf baseline, on the mix",
                         "BM_InterpolateFields/mix", "BM_BaselineRequest/mix", 0.5),
     RegisterRatio("request: the same, on the requests of the mix that give a result",
                   "BM_InterpolateFields/results", "BM_BaselineRequest/results"),
     RegisterRatio("request: the same, on the requests of the mix that fail",
                   "BM_InterpolateFields/failures", "BM_BaselineRequest/failures"),
     true);

} // namespace
