// A field of a million characters must convert or be rejected at once, and cost ten times
// what a tenth of it costs: anything worse than linear shows up here first.

#include "Budgets.h"
#include "Failures.h"
#include "InterpolateFields.h"
#include "TextToNumber.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

constexpr int64_t kShort = 100'000;
constexpr int64_t kLong = 1'000'000;

enum class Field {
    digits,   // "73914...": beyond the extended range long before its end, so rejected
    fraction, // "0.000...01": read to its end, a value too small to be anything but zero
    spaces,   // "     ...7": leading spaces, then a number
    garbage,  // printable bytes that are no number, rejected
};

std::string largeField(Field kind, int64_t length) {
    std::mt19937_64 random(length);
    std::uniform_int_distribution<int> digit('0', '9');
    std::string text;
    switch (kind) {
    case Field::digits:
        text.push_back('7');
        while (static_cast<int64_t>(text.size()) < length)
            text.push_back(static_cast<char>(digit(random)));
        break;
    case Field::fraction:
        text = "0.";
        text.append(length - 3, '0');
        text.push_back('1');
        break;
    case Field::spaces:
        text.assign(length - 1, ' ');
        text.push_back('7');
        break;
    case Field::garbage: {
        std::uniform_int_distribution<int> printable('!', '~');
        while (static_cast<int64_t>(text.size()) < length) {
            const char c = static_cast<char>(printable(random));
            if (c < '0' || c > '9')
                text.push_back(c);
        }
        break;
    }
    }
    return text;
}

void BM_LargeTextToNumber(benchmark::State& state, Field kind) {
    const std::string text = largeField(kind, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(TextToNumber(text, '.'));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The whole request with the large field in X1: rejected, with the text quoted in the
// failure's message.
void BM_LargeFieldRequest(benchmark::State& state, Field kind) {
    const std::string text = largeField(kind, state.range(0));
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(InterpolateFields(text, "1", "2", "3", "4", '.'));
        } catch (const Exception& failure) {
            benchmark::DoNotOptimize(failure.what());
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Each at both lengths, with its budgets.
const bool registered = [] {
    const struct {
        const char* name;
        void (*benchmark)(benchmark::State&, Field);
        Field kind;
    } runs[] = {
        {"BM_LargeTextToNumber/digits", BM_LargeTextToNumber, Field::digits},
        {"BM_LargeTextToNumber/fraction", BM_LargeTextToNumber, Field::fraction},
        {"BM_LargeTextToNumber/spaces", BM_LargeTextToNumber, Field::spaces},
        {"BM_LargeTextToNumber/garbage", BM_LargeTextToNumber, Field::garbage},
        {"BM_LargeFieldRequest/digits", BM_LargeFieldRequest, Field::digits},
        {"BM_LargeFieldRequest/garbage", BM_LargeFieldRequest, Field::garbage},
    };
    const std::string longArg = "/" + std::to_string(kLong);
    const std::string shortArg = "/" + std::to_string(kShort);
    for (const auto& run : runs) {
        benchmark::RegisterBenchmark(run.name, run.benchmark, run.kind)
            ->Arg(kShort)
            ->Arg(kLong)
            ->Unit(benchmark::kMillisecond);
        const std::string base = run.name;
        RegisterTime("large field: " + base.substr(3) + longArg, base + longArg, 0.1);
        // Linear cost gives 10; a quadratic one 100.
        RegisterRatio("large field: " + base.substr(3) + ", 10x the length", base + longArg,
                      base + shortArg, 20);
    }
    return true;
}();

} // namespace
