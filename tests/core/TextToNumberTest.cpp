#include "TextToNumber.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct ReadCase {
    std::string text;
    char separator;
    double value; // the value rounded to double; kInf where only the double rounding fails
};

std::string operator*(std::string s, int times) {
    std::string out;
    while (times-- > 0)
        out += s;
    return out;
}

const ReadCase kNumbers[] = {
    {"0", ',', 0},
    {",", ',', 0}, // a lone separator is zero
    {"-,", ',', -0.0},
    {",5", ',', 0.5},
    {"5,", ',', 5},
    {"1E", ',', 1}, // an exponent with no digits is 0
    {",E", ',', 0},
    {"1e+", ',', 1},
    {"2e3", ',', 2000},
    {"+7", ',', 7},
    {"  1,5  ", ',', 1.5},
    {"1.5", '.', 1.5},
    {"-0", ',', -0.0},
    {"1E-0000000005", ',', 1e-5}, // leading zeros keep the exponent below the digit limit
    {"1E0500", ',', kInf},        // a number, too large only for a double
    {"1E400", ',', kInf},
    {"1E-400", ',', 0},
    {"1E-4999", ',', 0},
    {"1," + std::string("0") * 4932, ',', 1},
    {"0," + std::string("0") * 5000 + "1", ',', 0}, // underflow does no harm
    {"1,7976931348623158E308", ',', std::numeric_limits<double>::max()},
    {"1,7976931348623159E308", ',', kInf},
    {"4,9406564584124654E-324", ',', std::numeric_limits<double>::denorm_min()},
    {"2,4703282292062328E-324", ',', std::numeric_limits<double>::denorm_min()}, // above half
    {"2,4703282292062327E-324", ',', 0}, // below half the smallest subnormal
};

struct NotNumberCase {
    std::string text;
    char separator;
};

const NotNumberCase kNotNumbers[] = {
    {"", ','},
    {"   ", ','},
    {"+", ','},
    {"-", ','},
    {"--5", ','},
    {"+-5", ','},
    {"1,5x", ','},
    {"\t1", ','}, // only spaces are skipped
    {"1\t", ','},
    {"1 000", ','},
    {"1.5", ','},
    {"1,5", '.'},
    {"1,,5", ','},
    {"E5", ','},
    {"1E5000", ','}, // the digit after 500 is left over
    {"-1E-5000", ','},
    {"1E4990", ','}, // beyond the extended range
    {"1E4999", ','},
    {"1," + std::string("0") * 4933, ','}, // the digit integer overflows
    // Overflow while accumulating is final even though the exponent would scale it back.
    {"1" + std::string("0") * 4940 + "E-400", ','},
    {"1e5e", ','},
    {"1 e5", ','},
};

TEST(TextToNumber, ReadsNumbers) {
    for (const ReadCase& c : kNumbers) {
        const std::optional<Extended> value = TextToNumber(c.text, c.separator);
        ASSERT_TRUE(value) << "'" << c.text.substr(0, 40) << "'";
        const double got = value->toDouble();
        EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(c.value))
            << "'" << c.text.substr(0, 40) << "': " << std::hexfloat << got << " != " << c.value;
    }
}

TEST(TextToNumber, RejectsNonNumbers) {
    for (const NotNumberCase& c : kNotNumbers)
        EXPECT_FALSE(TextToNumber(c.text, c.separator)) << "'" << c.text.substr(0, 40) << "'";
}

} // namespace
