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

template <class Input, class Convert>
void timeEach(benchmark::State& state, const std::vector<Input>& inputs, Convert convert) {
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(convert(inputs[i]));
        i = (i + 1) % inputs.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TextToNumber(benchmark::State& state) {
    timeEach(state, fieldTexts(), [](const std::string& text) { return TextToNumber(text, '.'); });
}
BENCHMARK(BM_TextToNumber);

void BM_Strtold(benchmark::State& state) {
    timeEach(state, fieldTexts(),
             [](const std::string& text) { return BaselineTextToNumber(text.c_str()); });
}
BENCHMARK(BM_Strtold);

void BM_NumberToText(benchmark::State& state) {
    timeEach(state, values(),
             [](double value) { return NumberToText(Extended::fromDouble(value), '.'); });
}
BENCHMARK(BM_NumberToText);

void BM_Snprintf(benchmark::State& state) {
    timeEach(state, values(), [](double value) { return BaselineNumberToText(value); });
}
BENCHMARK(BM_Snprintf);

// No budget of their own: they show where the request's time goes.
const bool registered =
    (RegisterRatio("text to number: TextToNumber / strtold", "BM_TextToNumber", "BM_Strtold"),
     RegisterRatio("number to text: NumberToText / snprintf %.15Lg", "BM_NumberToText",
                   "BM_Snprintf"),
     true);

} // namespace
