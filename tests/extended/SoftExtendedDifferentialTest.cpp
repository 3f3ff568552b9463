// SoftExtended against the processor (X87Extended, where long double is x87) and against
// the oracle tests' MPFR model of the format, ModelExtended. Random operands are weighted
// towards the format's hard cases; every disagreement fails with the operands in hex.

#include "LongDoubleFormat.h"
#include "ModelExtended.h"
#include "Operands.h"
#include "SoftExtended.h"
#if LONG_DOUBLE_IS_X87
#include "X87Extended.h"
#endif

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace operands;
using operands::Hex;

ModelExtended model(Soft a) {
    return ModelExtended::fromBits({a.sig(), a.signExp()});
}

// The double the model rounds to, infinite where rounding to double overflows.
double modelDouble(Soft a) {
    const ModelDouble d = RoundToDouble(model(a));
    return d.overflow ? std::copysign(HUGE_VAL, a.isNegative() ? -1.0 : 1.0) : d.value;
}

// The processor's result, as text, where long double is x87; elsewhere nothing to compare.
#if LONG_DOUBLE_IS_X87
X87Extended native(Soft a) {
    return X87Extended::fromBits(a.sig(), a.signExp());
}
std::string Hex(X87Extended n) {
    return ExtendedHex(n.sig(), n.signExp());
}
#define ON_X87(expression) (expression)
#else
#define ON_X87(expression) std::string()
#endif

// A case's results, written so that equal text is equal bits: empty when the software
// model's agrees with MPFR's and with the processor's (where there is one), else one line
// naming the case (`what` gives it) and every result.
template <typename What>
std::string disagreement(What what, const std::string& soft, const std::string& x87,
                         const std::string& model) {
    std::string problem;
    if (!x87.empty() && x87 != soft)
        problem += " x87=" + x87;
    if (model != soft)
        problem += " model=" + model;
    return problem.empty() ? problem : what() + " soft=" + soft + problem;
}

// Checks `runs` cases drawn in turn by `draw` from fresh operands: `check` gives what is
// wrong with a case as one line, empty when nothing is. A run stops after a few reports, so
// that one fault does not bury the others.
template <typename Case, typename Check>
void checkCases(int runs, Case (Operands::*draw)(), Check check) {
    Operands operands;
    int reports = 0;
    for (int i = 0; i < runs && reports < 10; ++i) {
        const std::string problem = check((operands.*draw)());
        if (!problem.empty()) {
            ADD_FAILURE() << problem;
            ++reports;
        }
    }
}

using SoftBinary = Soft (*)(Soft, Soft);
using ModelBinary = ModelExtended (*)(const ModelExtended&, const ModelExtended&);

#if LONG_DOUBLE_IS_X87
using NativeBinary = X87Extended (*)(X87Extended, X87Extended);
#endif

struct BinaryOperation {
    const char* name;
    SoftBinary soft;
    ModelBinary model;
#if LONG_DOUBLE_IS_X87
    NativeBinary native;
#endif
};

std::string binaryProblem(const BinaryOperation& op, Soft a, Soft b) {
    return disagreement([&] { return std::string(op.name) + " a=" + Hex(a) + " b=" + Hex(b); },
                        Hex(op.soft(a, b)), ON_X87(Hex(op.native(native(a), native(b)))),
                        op.model(model(a), model(b)).hex());
}

#if LONG_DOUBLE_IS_X87
#define NATIVE(expression) , [](X87Extended a, X87Extended b) { return expression; }
#else
#define NATIVE(expression)
#endif

#define MODEL(expression) [](const ModelExtended& a, const ModelExtended& b) { return expression; }

const BinaryOperation kAdd{"add", [](Soft a, Soft b) { return a + b; }, MODEL(a + b) NATIVE(a + b)};
const BinaryOperation kSubtract{"subtract", [](Soft a, Soft b) { return a - b; },
                                MODEL(a - b) NATIVE(a - b)};
const BinaryOperation kMultiply{"multiply", [](Soft a, Soft b) { return a * b; },
                                MODEL(a* b) NATIVE(a* b)};
const BinaryOperation kDivide{"divide", [](Soft a, Soft b) { return a / b; },
                              MODEL(a / b) NATIVE(a / b)};

TEST(SoftExtendedDifferential, AddAndSubtract) {
    checkCases(kBinaryRuns, &Operands::sumCase, [](Pair c) {
        const std::string sum = binaryProblem(kAdd, c.a, c.b);
        return sum.empty() ? binaryProblem(kSubtract, c.a, c.b) : sum;
    });
}

TEST(SoftExtendedDifferential, Multiply) {
    checkCases(kBinaryRuns, &Operands::productCase,
               [](Pair c) { return binaryProblem(kMultiply, c.a, c.b); });
}

TEST(SoftExtendedDifferential, Divide) {
    checkCases(kBinaryRuns, &Operands::quotientCase,
               [](Pair c) { return binaryProblem(kDivide, c.a, c.b); });
}

// Rows that sit exactly on an edge, kept as a regression table.
TEST(SoftExtendedDifferential, EdgeRows) {
    const Soft one = Bits(kIntegerBit, kBias, false);
    const Soft largest = Bits(~uint64_t{0}, kMaxFiniteExp, false);
    const Soft smallestSubnormal = Bits(1, 0, false);
    const Soft smallestNormal = Bits(kIntegerBit, 1, false);
    struct Row {
        const BinaryOperation& op;
        Soft a, b;
    };
    const Row rows[] = {
        // 1 + 2^-64 is a tie that stays at 1; 1 + 3 * 2^-65 rounds up.
        {kAdd, one, Bits(kIntegerBit, kBias - 64, false)},
        {kAdd, one, Bits(0xC000000000000000, kBias - 64, false)},
        // (2 - 2^-63) + 2^-64: a tie rounding up to even carries into the exponent.
        {kAdd, Bits(~uint64_t{0}, kBias, false), Bits(kIntegerBit, kBias - 64, false)},
        // The largest value plus half its last place overflows; minus it stays.
        {kAdd, largest, Bits(kIntegerBit, kMaxFiniteExp - 64, false)},
        {kSubtract, largest, Bits(kIntegerBit, kMaxFiniteExp - 64, false)},
        // Exact cancellation gives +0; among subnormals the difference is exact.
        {kSubtract, one, one},
        {kAdd, -smallestSubnormal, smallestSubnormal},
        {kSubtract, smallestNormal, smallestSubnormal},
        // Half the smallest subnormal is a tie to zero; three halves round up to two.
        {kMultiply, smallestSubnormal, Bits(kIntegerBit, kBias - 1, false)},
        {kMultiply, Bits(3, 0, true), Bits(kIntegerBit, kBias - 1, false)},
        {kMultiply, largest, largest},
        {kMultiply, smallestNormal, smallestNormal},
        {kDivide, largest, smallestSubnormal},
        {kDivide, smallestSubnormal, largest},
        {kDivide, one, Bits(0, 0, true)},
        {kDivide, Bits(0, 0, false), Bits(0, 0, false)},
        {kMultiply, Bits(kIntegerBit, Soft::kMaxExp, false), Bits(0, 0, true)},
        // Invalid operations give the processor's NaN, the "indefinite".
        {kSubtract, Bits(kIntegerBit, Soft::kMaxExp, true), Bits(kIntegerBit, Soft::kMaxExp, true)},
    };
    for (const Row& row : rows)
        if (const std::string problem = binaryProblem(row.op, row.a, row.b); !problem.empty())
            ADD_FAILURE() << problem;
}

TEST(SoftExtendedDifferential, MulTenAdd) {
    const ModelExtended ten(10);
    checkCases(kUnaryRuns, &Operands::mulTenAddCase, [&ten](DigitCase c) {
        return disagreement(
            [&] { return "mulTenAdd a=" + Hex(c.a) + " digit=" + std::to_string(c.digit); },
            Hex(c.a.mulTenAdd(c.digit)), ON_X87(Hex(native(c.a).mulTenAdd(c.digit))),
            (model(c.a) * ten + ModelExtended(c.digit)).hex());
    });
}

TEST(SoftExtendedDifferential, RoundToInteger) {
    checkCases(kUnaryRuns, &Operands::roundToIntegerCase, [](Soft a) {
        return disagreement([&] { return "roundToInteger a=" + Hex(a); }, Hex(a.roundToInteger()),
                            ON_X87(Hex(native(a).roundToInteger())),
                            model(a).roundToInteger().hex());
    });
}

TEST(SoftExtendedDifferential, ToDouble) {
    checkCases(kUnaryRuns, &Operands::toDoubleCase, [](Soft a) {
        return disagreement([&] { return "toDouble a=" + Hex(a); }, DoubleHex(a.toDouble()),
                            ON_X87(DoubleHex(native(a).toDouble())), DoubleHex(modelDouble(a)));
    });
}

TEST(SoftExtendedDifferential, FromDoubleAndInt64) {
    checkCases(kUnaryRuns, &Operands::conversionCase, [](ConversionCase c) {
        return disagreement(
            [&] { return "double=" + DoubleHex(c.d) + " int64=" + std::to_string(c.integer); },
            Hex(Soft::fromDouble(c.d)) + "," + Hex(Soft::fromInt64(c.integer)),
            ON_X87(Hex(X87Extended::fromDouble(c.d)) + "," +
                   Hex(X87Extended::fromInt64(c.integer))),
            ModelExtended::fromDouble(c.d).hex() + "," + ModelExtended::fromInt64(c.integer).hex());
    });
    EXPECT_EQ(Hex(Soft::fromInt64(INT64_MIN)), "0x8000000000000000:0xC03E");
}

TEST(SoftExtendedDifferential, ToUint64) {
    checkCases(kUnaryRuns, &Operands::integerCase, [](std::pair<Soft, uint64_t> c) {
        const Soft a = c.first;
        return disagreement([&] { return "toUint64 a=" + Hex(a); }, std::to_string(a.toUint64()),
                            ON_X87(std::to_string(native(a).toUint64())), std::to_string(c.second));
    });
}

// The comparisons of a with b, the tests of a's kind, and for a finite non-zero a its binary
// exponent, as text; the software model's and the processor's types answer alike.
template <typename Extended> std::string classified(Extended a, Extended b, bool finiteNonZero) {
    std::string z = std::to_string(a == b) + std::to_string(a < b) + std::to_string(a >= b) +
                    std::to_string(a.isZero()) + std::to_string(a.isInf()) +
                    std::to_string(a.isNegative());
    if (finiteNonZero)
        z += " " + std::to_string(a.binaryExponent());
    return z;
}

TEST(SoftExtendedDifferential, Classify) {
    checkCases(kUnaryRuns, &Operands::comparisonCase, [](Pair c) {
        const bool finiteNonZero = !c.a.isZero() && c.a.exp() != Soft::kMaxExp;
        const ModelExtended ma = model(c.a), mb = model(c.b);
        std::string expected = std::to_string(mpfr_equal_p(ma.get(), mb.get()) != 0) +
                               std::to_string(mpfr_less_p(ma.get(), mb.get()) != 0) +
                               std::to_string(mpfr_greaterequal_p(ma.get(), mb.get()) != 0) +
                               std::to_string(ma.isZero()) + std::to_string(ma.isInf()) +
                               std::to_string(ma.isNegative());
        if (finiteNonZero)
            expected += " " + std::to_string(ma.binaryExponent());
        return disagreement([&] { return "compare a=" + Hex(c.a) + " b=" + Hex(c.b); },
                            classified(c.a, c.b, finiteNonZero),
                            ON_X87(classified(native(c.a), native(c.b), finiteNonZero)), expected);
    });
}

} // namespace
