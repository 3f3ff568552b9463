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
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace operands;
using operands::Hex;

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

ModelExtended model(Soft a) {
    return ModelExtended::fromBits({a.sig(), a.signExp()});
}

// The double the model rounds to, infinite where rounding to double overflows.
double modelDouble(Soft a) {
    const ModelDouble d = RoundToDouble(model(a));
    return d.overflow ? std::copysign(HUGE_VAL, a.isNegative() ? -1.0 : 1.0) : d.value;
}

#if LONG_DOUBLE_IS_X87
X87Extended native(Soft a) {
    return X87Extended::fromBits(a.sig(), a.signExp());
}
bool sameBits(Soft z, X87Extended n) {
    return z.sig() == n.sig() && z.signExp() == n.signExp();
}
std::string Hex(X87Extended n) {
    return ExtendedHex(n.sig(), n.signExp());
}
#endif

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

// One binary operation against both references: what disagrees, empty when nothing does.
std::string binaryProblem(const BinaryOperation& op, Soft a, Soft b) {
    const Soft z = op.soft(a, b);
    std::string problem;
#if LONG_DOUBLE_IS_X87
    const X87Extended n = op.native(native(a), native(b));
    if (!sameBits(z, n))
        problem += " x87=" + Hex(n);
#endif
    const std::string expected = op.model(model(a), model(b)).hex();
    if (Hex(z) != expected)
        problem += " model=" + expected;
    if (problem.empty())
        return problem;
    return std::string(op.name) + " a=" + Hex(a) + " b=" + Hex(b) + " soft=" + Hex(z) + problem;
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
        const Soft z = c.a.mulTenAdd(c.digit);
        std::string problem;
#if LONG_DOUBLE_IS_X87
        const X87Extended n = native(c.a).mulTenAdd(c.digit);
        if (!sameBits(z, n))
            problem += " x87=" + Hex(n);
#endif
        const std::string expected = (model(c.a) * ten + ModelExtended(c.digit)).hex();
        if (Hex(z) != expected)
            problem += " model=" + expected;
        if (problem.empty())
            return problem;
        return "mulTenAdd a=" + Hex(c.a) + " digit=" + std::to_string(c.digit) + " soft=" + Hex(z) +
               problem;
    });
}

TEST(SoftExtendedDifferential, RoundToInteger) {
    checkCases(kUnaryRuns, &Operands::roundToIntegerCase, [](Soft a) {
        const Soft z = a.roundToInteger();
        std::string problem;
#if LONG_DOUBLE_IS_X87
        const X87Extended n = native(a).roundToInteger();
        if (!sameBits(z, n))
            problem += " x87=" + Hex(n);
#endif
        const std::string expected = model(a).roundToInteger().hex();
        if (Hex(z) != expected)
            problem += " model=" + expected;
        if (problem.empty())
            return problem;
        return "roundToInteger a=" + Hex(a) + " soft=" + Hex(z) + problem;
    });
}

TEST(SoftExtendedDifferential, ToDouble) {
    checkCases(kUnaryRuns, &Operands::toDoubleCase, [](Soft a) {
        const double z = a.toDouble();
        std::string problem;
#if LONG_DOUBLE_IS_X87
        const double n = native(a).toDouble();
        if (!sameBits(z, n))
            problem += " x87=" + DoubleHex(n);
#endif
        const double expected = modelDouble(a);
        if (!sameBits(z, expected))
            problem += " model=" + DoubleHex(expected);
        if (problem.empty())
            return problem;
        return "toDouble a=" + Hex(a) + " soft=" + DoubleHex(z) + problem;
    });
}

TEST(SoftExtendedDifferential, FromDoubleAndInt64) {
    checkCases(kUnaryRuns, &Operands::conversionCase, [](ConversionCase c) {
        const Soft fromDouble = Soft::fromDouble(c.d);
        const Soft fromInt = Soft::fromInt64(c.integer);
        std::string problem;
#if LONG_DOUBLE_IS_X87
        if (!sameBits(fromDouble, X87Extended::fromDouble(c.d)))
            problem += " fromDouble x87=" + Hex(X87Extended::fromDouble(c.d));
        if (!sameBits(fromInt, X87Extended::fromInt64(c.integer)))
            problem += " fromInt64 x87=" + Hex(X87Extended::fromInt64(c.integer));
#endif
        if (Hex(fromDouble) != ModelExtended::fromDouble(c.d).hex())
            problem += " fromDouble model=" + ModelExtended::fromDouble(c.d).hex();
        if (Hex(fromInt) != ModelExtended::fromInt64(c.integer).hex())
            problem += " fromInt64 model=" + ModelExtended::fromInt64(c.integer).hex();
        if (problem.empty())
            return problem;
        return "double=" + DoubleHex(c.d) + " int64=" + std::to_string(c.integer) +
               " soft=" + Hex(fromDouble) + "," + Hex(fromInt) + problem;
    });
    EXPECT_EQ(Hex(Soft::fromInt64(INT64_MIN)), "0x8000000000000000:0xC03E");
}

TEST(SoftExtendedDifferential, ToUint64) {
    checkCases(kUnaryRuns, &Operands::integerCase, [](std::pair<Soft, uint64_t> c) {
        const auto [a, u] = c;
        std::string problem;
        if (a.toUint64() != u)
            problem += " soft=" + std::to_string(a.toUint64());
#if LONG_DOUBLE_IS_X87
        if (native(a).toUint64() != u)
            problem += " x87=" + std::to_string(native(a).toUint64());
#endif
        if (problem.empty())
            return problem;
        return "toUint64 a=" + Hex(a) + " expected=" + std::to_string(u) + problem;
    });
}

// Comparisons, the tests of kind and the binary exponent.
TEST(SoftExtendedDifferential, Classify) {
    checkCases(kUnaryRuns, &Operands::comparisonCase, [](Pair c) {
        const Soft a = c.a, b = c.b;
        std::string soft = std::to_string(a == b) + std::to_string(a < b) + std::to_string(a >= b) +
                           std::to_string(a.isZero()) + std::to_string(a.isInf()) +
                           std::to_string(a.isNegative());
        const bool finiteNonZero = !a.isZero() && a.exp() != Soft::kMaxExp;
        if (finiteNonZero)
            soft += " " + std::to_string(a.binaryExponent());
        std::string problem;
#if LONG_DOUBLE_IS_X87
        const X87Extended na = native(a), nb = native(b);
        std::string x87 = std::to_string(na == nb) + std::to_string(na < nb) +
                          std::to_string(na >= nb) + std::to_string(na.isZero()) +
                          std::to_string(na.isInf()) + std::to_string(na.isNegative());
        if (finiteNonZero)
            x87 += " " + std::to_string(na.binaryExponent());
        if (soft != x87)
            problem += " x87=" + x87;
#endif
        const ModelExtended ma = model(a), mb = model(b);
        std::string expected = std::to_string(mpfr_equal_p(ma.get(), mb.get()) != 0) +
                               std::to_string(mpfr_less_p(ma.get(), mb.get()) != 0) +
                               std::to_string(mpfr_greaterequal_p(ma.get(), mb.get()) != 0) +
                               std::to_string(ma.isZero()) + std::to_string(ma.isInf()) +
                               std::to_string(ma.isNegative());
        if (finiteNonZero)
            expected += " " + std::to_string(ma.binaryExponent());
        if (soft != expected)
            problem += " model=" + expected;
        if (problem.empty())
            return problem;
        return "compare a=" + Hex(a) + " b=" + Hex(b) + " soft=" + soft + problem;
    });
}

} // namespace
