// The model is only worth comparing against once it gives the documented answers itself.

#include "FormattingTable.h"
#include "ModelExtended.h"
#include "ModelInterpolateFields.h"
#include "ModelNumberToText.h"
#include "ModelTextToNumber.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace {

TEST(Model, WritesTheFormattingTable) {
    for (const FormatCase& row : kFormattingTable)
        EXPECT_EQ(ModelNumberToText(ModelExtended::FromDouble(row.value), ','), row.comma)
            << std::hexfloat << row.value;
}

// What a field reads as once rounded to double: its value, "invalid" or "overflow".
std::string FieldReading(const std::string& text, char separator) {
    std::optional<ModelExtended> value = ModelTextToNumber(text, separator);
    if (!value)
        return "invalid";
    ModelDouble d = RoundToDouble(*value);
    if (d.overflow)
        return "overflow";
    char hex[40];
    std::snprintf(hex, sizeof hex, "%a", d.value);
    return hex;
}

std::string Hex(double a) {
    char hex[40];
    std::snprintf(hex, sizeof hex, "%a", a);
    return hex;
}

TEST(Model, ReadsTheDocumentedTexts) {
    struct Row {
        std::string text;
        std::string reading;
    };
    const std::string oneThenZeros = "1," + std::string(4932, '0');
    const Row rows[] = {
        {",", Hex(0)},
        {"-,", Hex(-0.0)},
        {",5", Hex(0.5)},
        {"5,", Hex(5)},
        {"1E", Hex(1)},
        {"1e+", Hex(1)},
        {"2e3", Hex(2000)},
        {"+7", Hex(7)},
        {"  1,5  ", Hex(1.5)},
        {"", "invalid"},
        {"   ", "invalid"},
        {"+", "invalid"},
        {"-", "invalid"},
        {"--5", "invalid"},
        {"\t1", "invalid"},
        {"1.5", "invalid"},
        {"1 000", "invalid"},
        {"1,5x", "invalid"},
        {"E5", "invalid"},
        {"1E5000", "invalid"},   // the fourth exponent digit is left over
        {"-1E-5000", "invalid"}, // likewise
        {"1E4990", "invalid"},   // beyond the extended range
        {"1E0500", "overflow"},
        {"1E400", "overflow"},
        {"1E-400", Hex(0)},
        {"1E-4999", Hex(0)},
        {oneThenZeros, Hex(1)},
        {oneThenZeros + "0", "invalid"}, // the digit integer 10^4933 overflows
        {"1,7976931348623158E308", Hex(DBL_MAX)},
        {"1,7976931348623159E308", "overflow"},
        {"4,9406564584124654E-324", Hex(DBL_TRUE_MIN)},
        {"2,4703282292062328E-324", Hex(DBL_TRUE_MIN)}, // just above half the smallest subnormal
        {"2,4703282292062327E-324", Hex(0)},            // just below it
    };
    for (const Row& row : rows)
        EXPECT_EQ(FieldReading(row.text, ','), row.reading) << "'" << row.text.substr(0, 40) << "'";
    EXPECT_EQ(FieldReading("1.5", '.'), Hex(1.5));
    EXPECT_EQ(FieldReading("1,5", '.'), "invalid");
}

TEST(Model, AnswersTheDocumentedRequests) {
    struct Row {
        const char* fields[5]; // X1, X, X2, Y1, Y2
        std::string line;
    };
    const Row rows[] = {
        {{"0", "0", "0", "0", "0"}, "EInvalidOp: Invalid floating point operation"},
        {{"2", "0", "2", "1", "5"}, "EZeroDivide: Floating point division by zero"},
        {{"0", "5", "10", "0", "100"}, "50"},
        {{"1", "2", "3", "10", "30"}, "20"},
        {{"0", "1", "4", "0", "1"}, "0,25"},
        {{"0", "3", "1", "0", "1"}, "3"},
        {{"0", "-2", "1", "0", "1"}, "-2"},
        {{"0", "1", "3", "0", "1"}, "0,333333333333333"},
        {{"1", "3", "3", "0", "0,2000976225863495"}, "0,20009762258635"},
        {{"0", "0", "3", "1E-30", "1"}, "0"},
        {{"", "0", "1", "0", "1"}, "EConvertError: '' is not a valid floating point value"},
        {{"0", "x", "1", "0", "y"}, "EConvertError: 'x' is not a valid floating point value"},
        {{"1E400", "x", "1", "0", "1"}, "EOverflow: Floating point overflow"},
        {{"0", "-1", "1", "-1E308", "1E308"}, "EOverflow: Floating point overflow"},
        {{"0", "1", "1", "-1", "-0"}, "0"},
    };
    for (const Row& row : rows) {
        const char* const* f = row.fields;
        EXPECT_EQ(ModelInterpolateFields(f[0], f[1], f[2], f[3], f[4], ',').Line(), row.line)
            << f[0] << " " << f[1] << " " << f[2] << " " << f[3] << " " << f[4];
    }
}

TEST(Model, EncodesTheFormatsEdges) {
    struct Row {
        X87Bits bits;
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
        X87Bits back = ModelExtended::FromBits(row.bits).Bits();
        EXPECT_EQ(back.sig, row.bits.sig) << row.why;
        EXPECT_EQ(back.signExp, row.bits.signExp) << row.why;
    }
    ModelExtended smallest = ModelExtended::FromBits({1, 0});
    EXPECT_TRUE((smallest / ModelExtended(2)).IsZero()) << "a tie below it goes to even, zero";
    X87Bits threeHalves = (smallest * ModelExtended(3) / ModelExtended(2)).Bits();
    EXPECT_EQ(threeHalves.sig, 2u) << "1.5 of the last place goes to even, 2";
}

ModelExtended PowerOfTwo(long e) {
    ModelExtended z;
    mpfr_set_ui_2exp(z.get(), 1, e, MPFR_RNDN);
    return z;
}

ModelExtended NextBelow(ModelExtended a) {
    mpfr_nextbelow(a.get());
    return a;
}

ModelExtended NextAbove(ModelExtended a) {
    mpfr_nextabove(a.get());
    return a;
}

TEST(Model, RoundsToDoubleAtTheRangeEdges) {
    const ModelExtended bound = PowerOfTwo(1024) - PowerOfTwo(970);
    const ModelExtended halfSmallest = PowerOfTwo(-1075);
    struct Row {
        ModelExtended value;
        std::string reading;
        const char* why;
    };
    const Row rows[] = {
        {bound, "overflow", "halfway above the largest double, a tie to even 2^1024"},
        {NextBelow(bound), Hex(DBL_MAX), "just below halfway"},
        {-bound, "overflow", "the same bound for negative values"},
        {halfSmallest, Hex(0), "half the smallest subnormal, a tie to even zero"},
        {NextAbove(halfSmallest), Hex(DBL_TRUE_MIN), "just above it"},
        {ModelExtended(3) * halfSmallest, Hex(2 * DBL_TRUE_MIN), "a tie to even 2 * 2^-1074"},
        {PowerOfTwo(-1022) - halfSmallest, Hex(DBL_MIN),
         "a tie between the largest subnormal "
         "and the smallest normal, to even"},
    };
    for (const Row& row : rows) {
        ModelDouble d = RoundToDouble(row.value);
        EXPECT_EQ(d.overflow ? std::string("overflow") : Hex(d.value), row.reading)
            << row.why << ": " << row.value.Hex();
    }
}

} // namespace
