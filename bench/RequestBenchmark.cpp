// The whole request, ours against the C-library baseline, on the same mix. In the portable
// build the same figures measure the software model, against the same baseline.

#include "Baseline.h"
#include "Budgets.h"
#include "Extended.h"
#include "Failures.h"
#include "InterpolateFields.h"
#include "RequestMix.h"
#include "SoftExtended.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

namespace {

constexpr size_t kMixSize = 4096;

const std::vector<RequestFields>& mix() {
    static const std::vector<RequestFields> requests = RequestMix(kMixSize);
    return requests;
}

// The C library wants its texts ended by a NUL.
struct CFields {
    explicit CFields(const RequestFields& f)
        : texts{f[0].c_str(), f[1].c_str(), f[2].c_str(), f[3].c_str(), f[4].c_str()} {}
    const char* texts[5];
};

// Which failure a request of ours ends in, by the failure's class name; "" for a result.
const char* ourOutcome(const RequestFields& f) {
    try {
        InterpolateFields(f[0], f[1], f[2], f[3], f[4], '.');
        return "";
    } catch (const Exception& failure) {
        return failure.ClassName();
    }
}

// The comparison is fair only if both fail on the same requests in the same way.
bool compareOutcomes() {
    for (const RequestFields& f : mix()) {
        const char* theirs = BaselineClassName(BaselineRequestOutcome(CFields(f).texts).failure);
        if (const char* mine = ourOutcome(f); std::strcmp(mine, theirs) != 0) {
            std::fprintf(stderr, "mix request '%s' '%s' '%s' '%s' '%s': core '%s', baseline '%s'\n",
                         f[0].c_str(), f[1].c_str(), f[2].c_str(), f[3].c_str(), f[4].c_str(), mine,
                         theirs);
            return false;
        }
    }
    return true;
}

bool sameOutcomes() {
    static const bool same = compareOutcomes();
    return same;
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

// Each side is called straight from the loop (the lambdas below are inlined), so a failure
// unwinds only the frames of the side itself, as in a caller of it.
template <class Request>
void timeRequests(benchmark::State& state, const std::vector<RequestFields>& list,
                  Request request) {
    if (!sameOutcomes()) {
        state.SkipWithError("the core and the baseline disagree on the mix");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        const RequestFields& f = list[i];
        i = (i + 1) % list.size();
        try {
            benchmark::DoNotOptimize(request(f));
        } catch (const std::exception& failure) {
            benchmark::DoNotOptimize(failure.what());
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_InterpolateFields(benchmark::State& state,
                          const std::vector<RequestFields>& (*requests)()) {
    timeRequests(state, requests(), [](const RequestFields& f) {
        return InterpolateFields(f[0], f[1], f[2], f[3], f[4], '.');
    });
}
BENCHMARK_CAPTURE(BM_InterpolateFields, mix, mix);
BENCHMARK_CAPTURE(BM_InterpolateFields, results, results);
BENCHMARK_CAPTURE(BM_InterpolateFields, failures, failures);

void BM_BaselineRequest(benchmark::State& state, const std::vector<RequestFields>& (*requests)()) {
    timeRequests(state, requests(),
                 [](const RequestFields& f) { return BaselineRequest(CFields(f).texts); });
}
BENCHMARK_CAPTURE(BM_BaselineRequest, mix, mix);
BENCHMARK_CAPTURE(BM_BaselineRequest, results, results);
BENCHMARK_CAPTURE(BM_BaselineRequest, failures, failures);

// The software model may cost up to three times the processor's extended type.
constexpr bool kModel = std::is_same_v<Extended, SoftExtended>;
constexpr double kMixBudget = kModel ? 1.5 : 0.5;

const bool registered = [] {
    const std::string core = kModel ? "InterpolateFields on the software model"
                                    : "InterpolateFields on the processor's extended type";
    RegisterRatio("request: " + core + " / C-library baseline, on the mix",
                  "BM_InterpolateFields/mix", "BM_BaselineRequest/mix", kMixBudget);
    RegisterRatio("request: the same, on the requests of the mix that give a result",
                  "BM_InterpolateFields/results", "BM_BaselineRequest/results");
    RegisterRatio("request: the same, on the requests of the mix that fail",
                  "BM_InterpolateFields/failures", "BM_BaselineRequest/failures");
    return true;
}();

} // namespace
