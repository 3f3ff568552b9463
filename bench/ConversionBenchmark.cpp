// Each conversion alone against its C library counterpart, on the texts and values of the
// request mix.

#include "Baseline.h"
#include "Budgets.h"
#include "Extended.h"
#include "NumberToText.h"
#include "RequestMix.h"
#include "TextToNumber.h"

#include <benchmark/benchmark.h>

namespace {

// Every field text of the mix, the malformed ones included.
const std::vector<std::string>& fieldTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> all;
        for (const RequestFields& request : RequestMix(2048))
            all.insert(all.end(), request.begin(), request.end());
        return all;
    }();
    return texts;
}

// Every field of the mix that reads as a finite double, as that double.
const std::vector<double>& values() {
    static const std::vector<double> doubles = [] {
        std::vector<double> all;
        for (const std::string& text : fieldTexts()) {
            if (const std::optional<Extended> value = TextToNumber(text, '.')) {
                if (const double d = value->toDouble(); d - d == 0)
                    all.push_back(d);
            }
        }
        return all;
    }();
    return doubles;
}

void BM_TextToNumber(benchmark::State& state) {
    const std::vector<std::string>& texts = fieldTexts();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextToNumber(texts[i], '.'));
        i = (i + 1) % texts.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextToNumber);

void BM_Strtold(benchmark::State& state) {
    const std::vector<std::string>& texts = fieldTexts();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BaselineTextToNumber(texts[i].c_str()));
        i = (i + 1) % texts.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Strtold);

void BM_NumberToText(benchmark::State& state) {
    const std::vector<double>& doubles = values();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NumberToText(Extended::fromDouble(doubles[i]), '.'));
        i = (i + 1) % doubles.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NumberToText);

void BM_Snprintf(benchmark::State& state) {
    const std::vector<double>& doubles = values();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BaselineNumberToText(doubles[i]));
        i = (i + 1) % doubles.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Snprintf);

// No budget of their own: they show where the request's time goes.
const bool registered =
    (RegisterRatio("text to number: TextToNumber / strtold", "BM_TextToNumber", "BM_Strtold"),
     RegisterRatio("number to text: NumberToText / snprintf %.15Lg", "BM_NumberToText",
                   "BM_Snprintf"),
     true);

} // namespace
