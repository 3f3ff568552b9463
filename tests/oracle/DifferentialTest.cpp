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

std::string bitsReading(const std::optional<X87Bits>& bits) {
    return bits ? extendedHex(bits->sig, bits->signExp) : std::string("not a number");
}

// What the model reads a field as: the extended value and the double, in hex.
std::string modelReading(const std::string& text, char separator) {
    std::optional<ModelExtended> v = ModelTextToNumber(text, separator);
    if (!v)
        return "not a number";
    ModelDouble d = roundToDouble(*v);
    return v->hex() + " " + v->decimal() + " -> " + (d.overflow ? "overflow" : doubleHex(d.value));
}

class Differential : public testing::TestWithParam<char> {
  protected:
    void mismatch(const std::string& report) {
        if (++mismatches_ <= kReportedMismatches)
            ADD_FAILURE() << report;
    }
    void expectNoMismatches(long cases) {
        EXPECT_EQ(mismatches_, 0) << "of " << cases << " cases (separator '" << GetParam()
                                  << "'); the first " << kReportedMismatches << " are shown";
    }

  private:
    long mismatches_ = 0;
};

TEST_P(Differential, TextToNumberAgrees) {
    const char separator = GetParam();
    NastyInputs inputs(seedFor("TextToNumber", separator));
    const long cases = caseCount(150000);
    for (long i = 0; i < cases; ++i) {
        std::string text = inputs.fieldText(separator);
        std::optional<X87Bits> expected;
        if (std::optional<ModelExtended> v = ModelTextToNumber(text, separator))
            expected = v->toBits();
        std::optional<X87Bits> actual;
        if (std::optional<Extended> v = TextToNumber(text, separator))
            actual = X87Bits{v->sig(), v->signExp()};
        bool same =
            expected.has_value() == actual.has_value() &&
            (!expected || (expected->sig == actual->sig && expected->signExp == actual->signExp));
        if (!same)
            mismatch("case " + std::to_string(i) + ": TextToNumber(" + escaped(text) + ", '" +
                     separator + "'): model " + bitsReading(expected) + ", core " +
                     bitsReading(actual));
    }
    expectNoMismatches(cases);
}

TEST_P(Differential, NumberToTextAgrees) {
    const char separator = GetParam();
    NastyInputs inputs(seedFor("NumberToText", separator));
    const long cases = caseCount(100000);
    for (long i = 0; i < cases; ++i) {
        X87Bits bits = inputs.valueToWrite();
        ModelExtended v = ModelExtended::fromBits(bits);
        std::string expected = ModelNumberToText(v, separator);
        std::string actual = NumberToText(Extended::fromBits(bits.sig, bits.signExp), separator);
        if (expected != actual)
            mismatch("case " + std::to_string(i) + ": NumberToText(" +
                     extendedHex(bits.sig, bits.signExp) + " = " + v.decimal() + ", '" + separator +
                     "'): model \"" + expected + "\", core \"" + actual + "\"");
    }
    expectNoMismatches(cases);
}

TEST_P(Differential, RequestsAgree) {
    const char separator = GetParam();
    NastyInputs inputs(seedFor("Requests", separator));
    const long cases = caseCount(100000);
    for (long i = 0; i < cases; ++i) {
        auto f = inputs.request(separator);
        const std::string expected =
            OutcomeLine(ModelInterpolateFields(f[0], f[1], f[2], f[3], f[4], separator));
        const std::string actual =
            OutcomeLine(InterpolateFieldsOutcome(f[0], f[1], f[2], f[3], f[4], separator));
        if (expected != actual) {
            std::string report = "case " + std::to_string(i) + ": InterpolateFields(";
            for (const std::string& field : f)
                report += escaped(field) + ", ";
            report += std::string("'") + separator + "'): model \"" + expected + "\", core \"" +
                      actual + "\"";
            const char* names[] = {"X1", "X", "X2", "Y1", "Y2"};
            for (int k = 0; k < 5; ++k)
                report +=
                    std::string("\n  ") + names[k] + " reads as " + modelReading(f[k], separator);
            mismatch(report);
        }
    }
    expectNoMismatches(cases);
}

INSTANTIATE_TEST_SUITE_P(Separators, Differential, testing::Values(',', '.'),
                         [](const testing::TestParamInfo<char>& info) {
                             return info.param == ',' ? std::string("Comma") : std::string("Point");
                         });

} // namespace
