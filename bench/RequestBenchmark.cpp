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

void BM_InterpolateFields(benchmark::State& state) {
    requireSameOutcomes(state);
    size_t i = 0;
    for (auto _ : state) {
        const RequestFields& f = mix()[i];
        i = (i + 1) % kMixSize;
        try {
            benchmark::DoNotOptimize(InterpolateFields(f[0], f[1], f[2], f[3], f[4], '.'));
        } catch (const Exception& failure) {
            benchmark::DoNotOptimize(failure.what());
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InterpolateFields);

void BM_BaselineRequest(benchmark::State& state) {
    requireSameOutcomes(state);
    size_t i = 0;
    for (auto _ : state) {
        const RequestFields& f = mix()[i];
        i = (i + 1) % kMixSize;
        try {
            benchmark::DoNotOptimize(BaselineRequest(f));
        } catch (const BaselineFailure& failure) {
            benchmark::DoNotOptimize(failure.what());
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BaselineRequest);

const bool registered = (RegisterRatioBudget("request: InterpolateFields / strtold-printf baseline",
                                             "BM_InterpolateFields", "BM_BaselineRequest", 0.5),
                         true);

} // namespace
