// SoftExtended against the processor (X87Extended, where long double is x87) and against
// MPFR set up as the x87 format: precision 64, its exponent range, subnormals, round to
// nearest even. Random operands are weighted towards the format's hard cases; every
// disagreement fails with the operands in hex.

#include "LongDoubleFormat.h"
#include "Operands.h"
#include "SoftExtended.h"
#if LONG_DOUBLE_IS_X87
#include "X87Extended.h"
#endif

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <mpfr.h>
#include <string>

namespace {

using namespace operands;
using operands::hex;

// The smallest subnormal is 2^-16445 = 0.5 * 2^-16444 and the largest finite value lies
// below 2^16384, in MPFR's m * 2^e with 0.5 <= m < 1.
constexpr mpfr_exp_t kExtendedEmin = -16444;
constexpr mpfr_exp_t kExtendedEmax = 16384;
// The same for double: 2^-1074 = 0.5 * 2^-1073, below 2^1024.
constexpr mpfr_exp_t kDoubleEmin = -1073;
constexpr mpfr_exp_t kDoubleEmax = 1024;

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// An MPFR number rounded as the target format rounds: to its precision, within its
// exponent range, with gradual underflow.
class Mpfr {
  public:
    explicit Mpfr(mpfr_prec_t precision = Soft::kSigBits) { mpfr_init2(v, precision); }
    ~Mpfr() { mpfr_clear(v); }
    Mpfr(const Mpfr&) = delete;
    Mpfr& operator=(const Mpfr&) = delete;

    mpfr_t v;
};

// Runs an MPFR operation, rounding to z's precision with MPFR's own wide exponent range,
// then brings the result into a format's range, subnormals included, the way MPFR
// documents for emulating a format.
template <typename Operation>
void inFormat(mpfr_exp_t emin, mpfr_exp_t emax, mpfr_t z, Operation operation) {
    int inexact = operation();
    const mpfr_exp_t oldEmin = mpfr_get_emin();
    const mpfr_exp_t oldEmax = mpfr_get_emax();
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    inexact = mpfr_check_range(z, inexact, MPFR_RNDN);
    mpfr_subnormalize(z, inexact, MPFR_RNDN);
    mpfr_set_emin(oldEmin);
    mpfr_set_emax(oldEmax);
}

template <typename Operation> void inExtended(mpfr_t z, Operation operation) {
    inFormat(kExtendedEmin, kExtendedEmax, z, operation);
}

// Requires a value that is not a NaN; exact, since MPFR's default range holds it.
void setMpfr(mpfr_t z, Soft a) {
    const int sign = a.isNegative() ? -1 : 1;
    if (a.isInf()) {
        mpfr_set_inf(z, sign);
    } else if (a.isZero()) {
        mpfr_set_zero(z, sign);
    } else {
        const int exp = a.exp() == 0 ? 1 : a.exp();
        mpfr_set_uj_2exp(z, a.sig(), exp - kBias - 63, MPFR_RNDN);
        if (sign < 0)
            mpfr_neg(z, z, MPFR_RNDN);
    }
}

bool sameValue(Soft z, const mpfr_t expected) {
    if (mpfr_nan_p(expected))
        return z.isNaN();
    if (z.isNaN() || z.isNegative() != static_cast<bool>(mpfr_signbit(expected)))
        return false;
    if (mpfr_inf_p(expected))
        return z.isInf();
    if (mpfr_zero_p(expected))
        return z.isZero();
    Mpfr actual;
    setMpfr(actual.v, z);
    return mpfr_equal_p(actual.v, expected);
}

std::string text(const mpfr_t v) {
    char buffer[128];
    mpfr_snprintf(buffer, sizeof buffer, "%Ra", v);
    return buffer;
}

#if LONG_DOUBLE_IS_X87
X87Extended native(Soft a) {
    return X87Extended::fromBits(a.sig(), a.signExp());
}
bool sameBits(Soft z, X87Extended n) {
    return z.sig() == n.sig() && z.signExp() == n.signExp();
}
std::string hex(X87Extended n) {
    return hex(Soft::fromBits(n.sig(), n.signExp()));
}
#endif

// Stops a run after a few reports, so that one fault does not bury the others.
class Failures {
  public:
    bool report(const std::string& line) {
        ADD_FAILURE() << line;
        return ++count_ < 10;
    }

  private:
    int count_ = 0;
};

using SoftBinary = Soft (*)(Soft, Soft);
using MpfrBinary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

#if LONG_DOUBLE_IS_X87
using NativeBinary = X87Extended (*)(X87Extended, X87Extended);
#endif

struct BinaryOperation {
    const char* name;
    SoftBinary soft;
    MpfrBinary mpfr;
#if LONG_DOUBLE_IS_X87
    NativeBinary native;
#endif
};

// One binary operation checked against both references; false once reporting should stop.
bool checkBinary(const BinaryOperation& op, Soft a, Soft b, Failures& failures) {
    const Soft z = op.soft(a, b);
    std::string problem;
#if LONG_DOUBLE_IS_X87
    const X87Extended n = op.native(native(a), native(b));
    if (!sameBits(z, n))
        problem += " x87=" + hex(n);
#endif
    if (!a.isNaN() && !b.isNaN()) {
        Mpfr ma, mb, expected;
        setMpfr(ma.v, a);
        setMpfr(mb.v, b);
        inExtended(expected.v, [&] { return op.mpfr(expected.v, ma.v, mb.v, MPFR_RNDN); });
        if (!sameValue(z, expected.v))
            problem += " mpfr=" + text(expected.v);
    }
    if (problem.empty())
        return true;
    return failures.report(std::string(op.name) + " a=" + hex(a) + " b=" + hex(b) +
                           " soft=" + hex(z) + problem);
}

#if LONG_DOUBLE_IS_X87
#define NATIVE(expression) , [](X87Extended a, X87Extended b) { return expression; }
#else
#define NATIVE(expression)
#endif

const BinaryOperation kAdd{"add", [](Soft a, Soft b) { return a + b; }, mpfr_add NATIVE(a + b)};
const BinaryOperation kSubtract{"subtract", [](Soft a, Soft b) { return a - b; },
                                mpfr_sub NATIVE(a - b)};
const BinaryOperation kMultiply{"multiply", [](Soft a, Soft b) { return a * b; },
                                mpfr_mul NATIVE(a* b)};
const BinaryOperation kDivide{"divide", [](Soft a, Soft b) { return a / b; },
                              mpfr_div NATIVE(a / b)};

TEST(SoftExtendedDifferential, AddAndSubtract) {
    Operands operands;
    Failures failures;
    for (int i = 0; i < kBinaryRuns; ++i) {
        const auto [a, b] = operands.sumCase();
        if (!checkBinary(kAdd, a, b, failures) || !checkBinary(kSubtract, a, b, failures))
            return;
    }
}

TEST(SoftExtendedDifferential, Multiply) {
    Operands operands;
    Failures failures;
    for (int i = 0; i < kBinaryRuns; ++i) {
        const auto [a, b] = operands.productCase();
        if (!checkBinary(kMultiply, a, b, failures))
            return;
    }
}

TEST(SoftExtendedDifferential, Divide) {
    Operands operands;
    Failures failures;
    for (int i = 0; i < kBinaryRuns; ++i) {
        const auto [a, b] = operands.quotientCase();
        if (!checkBinary(kDivide, a, b, failures))
            return;
    }
}

// Rows that sit exactly on an edge, kept as a regression table.
TEST(SoftExtendedDifferential, EdgeRows) {
    const Soft one = bits(kIntegerBit, kBias, false);
    const Soft largest = bits(~uint64_t{0}, kMaxFiniteExp, false);
    const Soft smallestSubnormal = bits(1, 0, false);
    const Soft smallestNormal = bits(kIntegerBit, 1, false);
    const Soft quietNaN = bits(0xC000000000000005, Soft::kMaxExp, false);
    const Soft signallingNaN = bits(0x8000000000000005, Soft::kMaxExp, false);
    struct Row {
        const BinaryOperation& op;
        Soft a, b;
    };
    const Row rows[] = {
        // 1 + 2^-64 is a tie that stays at 1; 1 + 3 * 2^-65 rounds up.
        {kAdd, one, bits(kIntegerBit, kBias - 64, false)},
        {kAdd, one, bits(0xC000000000000000, kBias - 64, false)},
        // (2 - 2^-63) + 2^-64: a tie rounding up to even carries into the exponent.
        {kAdd, bits(~uint64_t{0}, kBias, false), bits(kIntegerBit, kBias - 64, false)},
        // The largest value plus half its last place overflows; minus it stays.
        {kAdd, largest, bits(kIntegerBit, kMaxFiniteExp - 64, false)},
        {kSubtract, largest, bits(kIntegerBit, kMaxFiniteExp - 64, false)},
        // Exact cancellation gives +0; among subnormals the difference is exact.
        {kSubtract, one, one},
        {kAdd, -smallestSubnormal, smallestSubnormal},
        {kSubtract, smallestNormal, smallestSubnormal},
        // Half the smallest subnormal is a tie to zero; three halves round up to two.
        {kMultiply, smallestSubnormal, bits(kIntegerBit, kBias - 1, false)},
        {kMultiply, bits(3, 0, true), bits(kIntegerBit, kBias - 1, false)},
        {kMultiply, largest, largest},
        {kMultiply, smallestNormal, smallestNormal},
        {kDivide, largest, smallestSubnormal},
        {kDivide, smallestSubnormal, largest},
        {kDivide, one, bits(0, 0, true)},
        {kDivide, bits(0, 0, false), bits(0, 0, false)},
        {kMultiply, bits(kIntegerBit, Soft::kMaxExp, false), bits(0, 0, true)},
        {kSubtract, bits(kIntegerBit, Soft::kMaxExp, true), bits(kIntegerBit, Soft::kMaxExp, true)},
        // Which NaN comes out (checked against the processor only): the larger
        // significand, so a quiet NaN before a signalling one, then the positive sign.
        {kAdd, quietNaN, -quietNaN},
        {kMultiply, -quietNaN, quietNaN},
        {kAdd, signallingNaN, -signallingNaN},
        {kDivide, bits(0x8000000000000009, Soft::kMaxExp, false), quietNaN},
        {kSubtract, one, -signallingNaN},
    };
    Failures failures;
    for (const Row& row : rows)
        checkBinary(row.op, row.a, row.b, failures);
}

TEST(SoftExtendedDifferential, MulTenAdd) {
    Operands operands;
    Failures failures;
    Mpfr ma, mdigit, expected;
    for (int i = 0; i < kUnaryRuns; ++i) {
        const auto [a, digit] = operands.mulTenAddCase();
        const Soft z = a.mulTenAdd(digit);
        std::string problem;
#if LONG_DOUBLE_IS_X87
        const X87Extended n = native(a).mulTenAdd(digit);
        if (!sameBits(z, n))
            problem += " x87=" + hex(n);
#endif
        if (!a.isNaN()) {
            setMpfr(ma.v, a);
            inExtended(expected.v, [&] { return mpfr_mul_ui(expected.v, ma.v, 10, MPFR_RNDN); });
            // mpfr_add_ui would keep the sign of -0 + 0; IEEE addition, and the x87, give +0.
            mpfr_set_ui(mdigit.v, digit, MPFR_RNDN);
            inExtended(expected.v,
                       [&] { return mpfr_add(expected.v, expected.v, mdigit.v, MPFR_RNDN); });
            if (!sameValue(z, expected.v))
                problem += " mpfr=" + text(expected.v);
        }
        if (!problem.empty() &&
            !failures.report("mulTenAdd a=" + hex(a) + " digit=" + std::to_string(digit) +
                             " soft=" + hex(z) + problem))
            return;
    }
}

TEST(SoftExtendedDifferential, RoundToInteger) {
    Operands operands;
    Failures failures;
    Mpfr ma, expected;
    for (int i = 0; i < kUnaryRuns; ++i) {
        const Soft a = operands.roundToIntegerCase();
        const Soft z = a.roundToInteger();
        std::string problem;
#if LONG_DOUBLE_IS_X87
        const X87Extended n = native(a).roundToInteger();
        if (!sameBits(z, n))
            problem += " x87=" + hex(n);
#endif
        if (!a.isNaN()) {
            setMpfr(ma.v, a);
            inExtended(expected.v, [&] { return mpfr_rint(expected.v, ma.v, MPFR_RNDN); });
            if (!sameValue(z, expected.v))
                problem += " mpfr=" + text(expected.v);
        }
        if (!problem.empty() &&
            !failures.report("roundToInteger a=" + hex(a) + " soft=" + hex(z) + problem))
            return;
    }
}

TEST(SoftExtendedDifferential, ToDouble) {
    Operands operands;
    Failures failures;
    Mpfr ma, expected(53);
    for (int i = 0; i < kUnaryRuns; ++i) {
        const Soft a = operands.toDoubleCase();
        const double z = a.toDouble();
        std::string problem;
#if LONG_DOUBLE_IS_X87
        const double n = native(a).toDouble();
        if (!sameBits(z, n))
            problem += " x87=" + hex(n);
#endif
        if (!a.isNaN()) {
            setMpfr(ma.v, a);
            inFormat(kDoubleEmin, kDoubleEmax, expected.v,
                     [&] { return mpfr_set(expected.v, ma.v, MPFR_RNDN); });
            const double d = mpfr_get_d(expected.v, MPFR_RNDN);
            if (!sameBits(z, d))
                problem += " mpfr=" + hex(d);
        }
        if (!problem.empty() &&
            !failures.report("toDouble a=" + hex(a) + " soft=" + hex(z) + problem))
            return;
    }
}

TEST(SoftExtendedDifferential, FromDoubleAndInt64) {
    Operands operands;
    Failures failures;
    Mpfr expected;
    for (int i = 0; i < kUnaryRuns; ++i) {
        const auto [d, integer] = operands.conversionCase();
        const Soft fromDouble = Soft::fromDouble(d);
        const Soft fromInt = Soft::fromInt64(integer);
        std::string problem;
#if LONG_DOUBLE_IS_X87
        if (!sameBits(fromDouble, X87Extended::fromDouble(d)))
            problem += " fromDouble x87=" + hex(X87Extended::fromDouble(d));
        if (!sameBits(fromInt, X87Extended::fromInt64(integer)))
            problem += " fromInt64 x87=" + hex(X87Extended::fromInt64(integer));
#endif
        mpfr_set_d(expected.v, d, MPFR_RNDN);
        if (!sameValue(fromDouble, expected.v))
            problem += " fromDouble mpfr=" + text(expected.v);
        mpfr_set_sj(expected.v, integer, MPFR_RNDN);
        if (!sameValue(fromInt, expected.v))
            problem += " fromInt64 mpfr=" + text(expected.v);
        if (!problem.empty() &&
            !failures.report("double=" + hex(d) + " int64=" + std::to_string(integer) +
                             " soft=" + hex(fromDouble) + "," + hex(fromInt) + problem))
            return;
    }
    EXPECT_EQ(hex(Soft::fromInt64(INT64_MIN)), "C03E:8000000000000000");
}

TEST(SoftExtendedDifferential, ToUint64) {
    Operands operands;
    for (int i = 0; i < kUnaryRuns; ++i) {
        const auto [a, u] = operands.integerCase();
        ASSERT_EQ(a.toUint64(), u) << hex(a);
#if LONG_DOUBLE_IS_X87
        ASSERT_EQ(native(a).toUint64(), u) << hex(a);
#endif
    }
}

// Comparisons, the tests of kind and the binary exponent.
TEST(SoftExtendedDifferential, Classify) {
    Operands operands;
    Failures failures;
    Mpfr ma, mb;
    for (int i = 0; i < kUnaryRuns; ++i) {
        const auto [a, b] = operands.comparisonCase();
        const bool nan = a.isNaN() || b.isNaN();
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
        if (!nan) {
            setMpfr(ma.v, a);
            setMpfr(mb.v, b);
            std::string mpfr = std::to_string(mpfr_equal_p(ma.v, mb.v) != 0) +
                               std::to_string(mpfr_less_p(ma.v, mb.v) != 0) +
                               std::to_string(mpfr_greaterequal_p(ma.v, mb.v) != 0) +
                               std::to_string(mpfr_zero_p(ma.v) != 0) +
                               std::to_string(mpfr_inf_p(ma.v) != 0) +
                               std::to_string(mpfr_signbit(ma.v) != 0);
            if (finiteNonZero)
                mpfr += " " + std::to_string(mpfr_get_exp(ma.v) - 1);
            if (soft != mpfr)
                problem += " mpfr=" + mpfr;
        }
        if (!problem.empty() &&
            !failures.report("compare a=" + hex(a) + " b=" + hex(b) + " soft=" + soft + problem))
            return;
    }
}

} // namespace
