// The model is only worth comparing against once it gives the tables' answers itself.

#include "BitsHex.h"
#include "FormattingTable.h"
#include "ModelExtended.h"
#include "ModelInterpolateFields.h"
#include "ModelNumberToText.h"
#include "ModelTextToNumber.h"
#include "RequestTable.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <optional>
#include <string>

namespace {

TEST(Model, WritesTheFormattingTables) {
    for (const FormatCase& row : kFormattingTable)
        EXPECT_EQ(ModelNumberToText(ModelExtended::fromDouble(row.value), ','), row.comma)
            << DoubleHex(row.value);
    // These rows give the significand and the sign-exponent field directly, so they can hold
    // values that no double has.
    for (const ExtendedFormatCase& row : kExtendedFormattingTable)
        EXPECT_EQ(ModelNumberToText(ModelExtended::fromBits({row.sig, row.signExp}), ','),
                  row.comma);
}

TEST(Model, ReadsTheReadingTable) {
    for (const ReadingCase& row : kReadingTable) {
        SCOPED_TRACE("'" + row.text.substr(0, 40) + "' with '" + row.separator + "'");
        std::optional<ModelExtended> value = ModelTextToNumber(row.text, row.separator);
        if (!row.bits) {
            // A row without bits is a text that must be refused. The message is evaluated only
            // when the expectation fails, which is when value holds something to print.
            EXPECT_FALSE(value) << "read as " << value->hex();
            continue;
        }
        // Fatal, because the lines below dereference value; a failure ends the test and leaves the
        // later rows unread.
        ASSERT_TRUE(value) << "not a number";
        EXPECT_EQ(value->hex(), row.bits);
        ModelDouble d = RoundToDouble(*value);
        EXPECT_EQ(d.overflow ? "overflow" : DoubleHex(d.value), row.rounded);
    }
}

TEST(Model, AnswersTheRequestTable) {
    for (const RequestCase& row : kRequestTable) {
        // The fields stand in the order X1, X, X2, Y1, Y2 that the call takes.
        const char* const* f = row.fields;
        EXPECT_EQ(OutcomeLine(ModelInterpolateFields(f[0], f[1], f[2], f[3], f[4], row.separator)),
                  row.line)
            << f[0] << " | " << f[1] << " | " << f[2] << " | " << f[3] << " | " << f[4];
    }
}

TEST(Model, EncodesTheFormatsEdges) {
    struct Row {
        ExtendedBits bits;
        const char* why;
    };
    const Row rows[] = {
        {{0x0000000000000001, 0x0000}, "smallest subnormal"},
        {{0x7FFFFFFFFFFFFFFF, 0x8000}, "largest subnormal, negative"},
        {{0x8000000000000000, 0x0001}, "smallest normal"},
        {{0xFFFFFFFFFFFFFFFF, 0x7FFE}, "largest finite"},
        {{0x0000000000000000, 0x8000}, "negative zero"},
    };
    for (const Row& row : rows) {
        // Comparing the encoded fields rather than the values keeps the sign of zero in the check,
        // since negative and positive zero compare equal.
        ExtendedBits back = ModelExtended::fromBits(row.bits).toBits();
        EXPECT_EQ(back.sig, row.bits.sig) << row.why;
        EXPECT_EQ(back.signExp, row.bits.signExp) << row.why;
    }
    ModelExtended smallest = ModelExtended::fromBits({1, 0});
    EXPECT_TRUE((smallest / ModelExtended(2)).isZero()) << "a tie below it goes to even, zero";
    // The product, three units of the last place, is exact, so the division by 2 is the only step
    // that rounds.
    ExtendedBits threeHalves = (smallest * ModelExtended(3) / ModelExtended(2)).toBits();
    EXPECT_EQ(threeHalves.sig, 2u) << "1.5 of the last place goes to even, 2";
}

ModelExtended powerOfTwo(long e) {
    ModelExtended z;
    // Writes straight into the MPFR variable. A single significant bit is exact at any precision,
    // so the rounding mode has no effect.
    mpfr_set_ui_2exp(z.get(), 1, e, MPFR_RNDN);
    return z;
}

ModelExtended nextBelow(ModelExtended a) {
    // Steps the by-value copy toward minus infinity by one unit of its own precision; the caller's
    // number is unchanged.
    mpfr_nextbelow(a.get());
    return a;
}

ModelExtended nextAbove(ModelExtended a) {
    mpfr_nextabove(a.get());
    return a;
}

TEST(Model, RoundsToDoubleAtTheRangeEdges) {
    // The largest double is 2^1024 - 2^971, and the halfway point lies 2^970 above it. The
    // difference takes 54 bits, so it is exact here though no double can hold it.
    const ModelExtended bound = powerOfTwo(1024) - powerOfTwo(970);
    const ModelExtended halfSmallest = powerOfTwo(-1075);
    struct Row {
        ModelExtended value;
        std::string reading;
        const char* why;
    };
    const Row rows[] = {
        {bound, "overflow", "halfway above the largest double, a tie to even 2^1024"},
        {nextBelow(bound), DoubleHex(DBL_MAX), "just below halfway"},
        {-bound, "overflow", "the same bound for negative values"},
        {halfSmallest, DoubleHex(0), "half the smallest subnormal, a tie to even zero"},
        {nextAbove(halfSmallest), DoubleHex(DBL_TRUE_MIN), "just above it"},
        {ModelExtended(3) * halfSmallest, DoubleHex(2 * DBL_TRUE_MIN), "a tie to even 2 * 2^-1074"},
        {powerOfTwo(-1022) - halfSmallest, DoubleHex(DBL_MIN),
         "a tie between the largest subnormal "
         "and the smallest normal, to even"},
    };
    for (const Row& row : rows) {
        ModelDouble d = RoundToDouble(row.value);
        // Overflow is compared as a word, so a row expecting it fails if a number comes back.
        EXPECT_EQ(d.overflow ? std::string("overflow") : DoubleHex(d.value), row.reading)
            << row.why << ": " << row.value.hex();
    }
}

} // namespace
