// The core against the model over seeded random inputs aimed at the edges. A failure prints
// the input as a C string, the values in hex, and what each side gave, so that it can become
// a regression row.

#include "BitsHex.h"
#include "Escaped.h"
#include "ModelExtended.h"
#include "ModelInterpolateFields.h"
#include "ModelNumberToText.h"
#include "ModelTextToNumber.h"
#include "NastyInputs.h"

#include "InterpolateFields.h"
#include "NumberToText.h"
#include "TextToNumber.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#ifndef ORACLE_DEFAULT_SCALE
#define ORACLE_DEFAULT_SCALE 1.0
#endif

namespace {

constexpr int kReportedMismatches = 10;

// The number of cases to run: the base count, scaled by ORACLE_SCALE from the environment
// when it is set (a long sweep sets it high), else by the build's default (sanitizer builds
// run fewer).
long caseCount(long base) {
    const char* scale = std::getenv("ORACLE_SCALE");
    double factor = scale ? std::atof(scale) : ORACLE_DEFAULT_SCALE;
    long n = static_cast<long>(base * factor);
    return n < 1 ? 1 : n;
}

uint64_t seedFor(const char* test, char separator) {
    uint64_t seed = 0x5eed0000 + static_cast<unsigned char>(separator);
    for (const char* c = test; *c; ++c)
        seed = seed * 31 + static_cast<unsigned char>(*c);
    return seed;
}

// What the model reads a field as: the extended value and the double, in hex.
std::string modelReading(const std::string& text, char separator) {
    std::optional<ModelExtended> v = ModelTextToNumber(text, separator);
    if (!v)
        return "not a number";
    ModelDouble d = RoundToDouble(*v);
    return v->hex() + " " + v->decimal() + " -> " + (d.overflow ? "overflow" : DoubleHex(d.value));
}

class Differential : public testing::TestWithParam<char> {
  protected:
    // Runs check over the test's count of cases, drawn from the test's own seed; check is
    // given the inputs and the label a report of its case starts with.
    template <typename Check> void forEachCase(const char* name, long base, Check check) {
        NastyInputs inputs(seedFor(name, GetParam()));
        const long cases = caseCount(base);
        for (long i = 0; i < cases; ++i)
            check(inputs, "case " + std::to_string(i) + ": ");
        EXPECT_EQ(mismatches_, 0) << "of " << cases << " cases (separator '" << GetParam()
                                  << "'); the first " << kReportedMismatches << " are shown";
    }
    void mismatch(const std::string& report) {
        if (++mismatches_ <= kReportedMismatches)
            ADD_FAILURE() << report;
    }

  private:
    long mismatches_ = 0;
};

TEST_P(Differential, TextToNumberAgrees) {
    const char separator = GetParam();
    forEachCase("TextToNumber", 150000, [&](NastyInputs& inputs, const std::string& label) {
        const std::string text = inputs.fieldText(separator);
        const std::optional<ModelExtended> model = ModelTextToNumber(text, separator);
        const std::optional<Extended> core = TextToNumber(text, separator);
        const std::string expected = model ? model->hex() : "not a number";
        const std::string actual =
            core ? ExtendedHex(core->sig(), core->signExp()) : "not a number";
        if (expected != actual)
            mismatch(label + "TextToNumber(" + Escaped(text) + ", '" + separator + "'): model " +
                     expected + ", core " + actual);
    });
}

TEST_P(Differential, NumberToTextAgrees) {
    const char separator = GetParam();
    forEachCase("NumberToText", 100000, [&](NastyInputs& inputs, const std::string& label) {
        const ExtendedBits bits = inputs.valueToWrite();
        const ModelExtended v = ModelExtended::fromBits(bits);
        const std::string expected = ModelNumberToText(v, separator);
        const std::string actual =
            NumberToText(Extended::fromBits(bits.sig, bits.signExp), separator);
        if (expected != actual)
            mismatch(label + "NumberToText(" + v.hex() + " = " + v.decimal() + ", '" + separator +
                     "'): model \"" + expected + "\", core \"" + actual + "\"");
    });
}

TEST_P(Differential, RequestsAgree) {
    const char separator = GetParam();
    forEachCase("Requests", 100000, [&](NastyInputs& inputs, const std::string& label) {
        const auto f = inputs.request(separator);
        const std::string expected =
            OutcomeLine(ModelInterpolateFields(f[0], f[1], f[2], f[3], f[4], separator));
        const std::string actual =
            OutcomeLine(InterpolateFieldsOutcome(f[0], f[1], f[2], f[3], f[4], separator));
        if (expected == actual)
            return;
        std::string report = label + "InterpolateFields(";
        for (const std::string& field : f)
            report += Escaped(field) + ", ";
        report += std::string("'") + separator + "'): model \"" + expected + "\", core \"" +
                  actual + "\"";
        const char* names[] = {"X1", "X", "X2", "Y1", "Y2"};
        for (int k = 0; k < 5; ++k)
            report += std::string("\n  ") + names[k] + " reads as " + modelReading(f[k], separator);
        mismatch(report);
    });
}

INSTANTIATE_TEST_SUITE_P(Separators, Differential, testing::Values(',', '.'),
                         [](const testing::TestParamInfo<char>& info) {
                             return info.param == ',' ? std::string("Comma") : std::string("Point");
                         });

} // namespace
