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
#include <stdexcept>
#include <string>
#include <type_traits>

namespace {

constexpr size_t kMixSize = 4096;

const std::vector<RequestFields>& mix() {
    static const std::vector<RequestFields> requests = RequestMix(kMixSize);
    return requests;
}

BaselineAnswer baselineAnswer(const RequestFields& f) {
    const char* const fields[5] = {f[0].c_str(), f[1].c_str(), f[2].c_str(), f[3].c_str(),
                                   f[4].c_str()};
    return BaselineRequest(fields);
}

// The two sides as the window calls them: the result, or a failure thrown with its message.
std::string ours(const RequestFields& f) {
    return InterpolateFields(f[0], f[1], f[2], f[3], f[4], '.');
}

std::string baseline(const RequestFields& f) {
    const BaselineAnswer answer = baselineAnswer(f);
    switch (answer.failure) {
    case BaselineFailure::none:
        return BaselineNumberToText(answer.result);
    case BaselineFailure::convert:
        throw std::runtime_error("'" + f[answer.field] + "' " + BaselineMessage(answer.failure));
    default:
        throw std::runtime_error(BaselineMessage(answer.failure));
    }
}

// Which failure a request of ours ends in, by the failure's class name; "" for a result.
const char* ourOutcome(const RequestFields& f) {
    try {
        ours(f);
        return "";
    } catch (const Exception& failure) {
        return failure.ClassName();
    }
}

// The comparison is fair only if both fail on the same requests in the same way.
bool sameOutcomes() {
    for (const RequestFields& f : mix()) {
        const char* theirs = BaselineClassName(baselineAnswer(f).failure);
        if (const char* mine = ourOutcome(f); std::strcmp(mine, theirs) != 0) {
            std::fprintf(stderr, "mix request '%s' '%s' '%s' '%s' '%s': core '%s', baseline '%s'\n",
                         f[0].c_str(), f[1].c_str(), f[2].c_str(), f[3].c_str(), f[4].c_str(), mine,
                         theirs);
            return false;
        }
    }
    return true;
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

void BM_Request(benchmark::State& state, std::string (*request)(const RequestFields&),
                const std::vector<RequestFields>& (*requests)()) {
    static const bool fair = sameOutcomes();
    if (!fair) {
        state.SkipWithError("the core and the baseline disagree on the mix");
        return;
    }
    const std::vector<RequestFields>& list = requests();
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

// The software model may cost up to three times the processor's extended type.
constexpr bool kModel = std::is_same_v<Extended, SoftExtended>;
constexpr double kMixBudget = kModel ? 1.5 : 0.5;

const bool registered = [] {
    const struct {
        const char* name;
        std::string (*request)(const RequestFields&);
    } sides[] = {{"BM_InterpolateFields", ours}, {"BM_BaselineRequest", baseline}};
    const struct {
        const char* name;
        const std::vector<RequestFields>& (*requests)();
    } parts[] = {{"mix", mix}, {"results", results}, {"failures", failures}};
    for (const auto& side : sides) {
        for (const auto& part : parts)
            benchmark::RegisterBenchmark((std::string(side.name) + "/" + part.name).c_str(),
                                         BM_Request, side.request, part.requests);
    }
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
