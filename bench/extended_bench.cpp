// InterpolateFields over a mix of requests, for comparing the build on the processor's
// extended type with the one on the software model (build both presets, run each).

#include "Failures.h"
#include "InterpolateFields.h"

#include <benchmark/benchmark.h>
#include <span>
#include <string_view>

namespace {

struct Request {
    std::string_view x1, x, x2, y1, y2;
};

// Typed numbers, doubles written in full, scientific forms and long texts, then the
// four failures (kResults is where they start).
constexpr int kResults = 12;
constexpr Request kRequests[] = {
    {"0", "5", "10", "0", "100"},
    {"1", "2", "3", "10", "30"},
    {"0", "1", "3", "0", "1"},
    {"1,5", "2,25", "7,75", "-3,125", "12,5"},
    {"0,1", "0,2", "0,30000000000000004", "1234,5", "0,2000976225863495"},
    {"3,141592653589793", "2,718281828459045", "1,4142135623730951", "0,5772156649015329",
     "1,618033988749895"},
    {"1E-300", "5E-301", "2E-300", "1,5E300", "-2,5E299"},
    {"123456789012345678", "999999999999999,9", "12345678901234,56", "0,000012345", "1E15"},
    {"-1E308", "0", "1E308", "-1", "1"},
    {"0,000000000000000000000000000000000000000001", "1", "2", "3", "4"},
    {" 1,5 ", "+7", "-,5", "5,", "2e3"},
    {"1,7976931348623157E308", "0", "1", "4,9406564584124654E-324", "2,2250738585072014E-308"},
    {"2", "0", "2", "1", "5"},
    {"0", "0", "0", "0", "0"},
    {"1,5x", "0", "1", "0", "1"},
    {"0", "-1", "1", "-1E308", "1E308"},
};

void interpolate(benchmark::State& state, std::span<const Request> requests) {
    for (auto _ : state) {
        for (const Request& r : requests) {
            try {
                benchmark::DoNotOptimize(InterpolateFields(r.x1, r.x, r.x2, r.y1, r.y2, ','));
            } catch (const Exception& failure) {
                benchmark::DoNotOptimize(failure.what());
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * requests.size());
}

// The failures cost the same on both builds (mostly the exception); the results alone
// show the arithmetic's share.
void InterpolateMix(benchmark::State& state) {
    interpolate(state, kRequests);
}
void InterpolateResults(benchmark::State& state) {
    interpolate(state, std::span(kRequests).first(kResults));
}
BENCHMARK(InterpolateMix);
BENCHMARK(InterpolateResults);

} // namespace

BENCHMARK_MAIN();
