#include "TextToNumber.h"

#include "BitsHex.h"
#include "RequestTable.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Each text of the reading table, compared in its extended bits: a reading wrong only
// below the double's precision shows there and nowhere else.
TEST(TextToNumber, ReadsTheReadingTable) {
    for (const ReadingCase& c : kReadingTable) {
        SCOPED_TRACE("'" + c.text.substr(0, 40) + "' with '" + c.separator + "'");
        const std::optional<Extended> value = TextToNumber(c.text, c.separator);
        if (!c.bits) {
            EXPECT_FALSE(value) << "read as " << ExtendedHex(value->sig(), value->signExp());
            continue;
        }
        ASSERT_TRUE(value) << "not a number";
        EXPECT_EQ(ExtendedHex(value->sig(), value->signExp()), c.bits);
        const double rounded = value->toDouble();
        EXPECT_EQ(std::isinf(rounded) ? "overflow" : DoubleHex(rounded), c.rounded);
    }
}

// The digits' integer is kept in 64 bits while that is exact, below 2^64, and taken on in
// extended steps from there: rows on both sides of that limit, one past 2^64 where
// rounding every step differs from rounding the whole integer once, and the same digits
// with a fraction, a sign and an exponent. The bits are the MPFR model's.
TEST(TextToNumber, ReadsAcrossTheExactIntegerLimit) {
    struct Row {
        const char* text;
        const char* bits;
    };
    const Row rows[] = {
        {"999999999999999999", "0xDE0B6B3A763FFFF0:0x403A"},
        {"1000000000000000000", "0xDE0B6B3A76400000:0x403A"},
        {"9999999999999999999", "0x8AC7230489E7FFFF:0x403E"},
        // The last step taken exactly, and the first one taken in extended precision.
        {"18446744073709551609", "0xFFFFFFFFFFFFFFF9:0x403E"},
        {"18446744073709551615", "0xFFFFFFFFFFFFFFFF:0x403E"},
        {"18446744073709551616", "0x8000000000000000:0x403F"},
        {"18446744073709551617", "0x8000000000000000:0x403F"},
        {"18446744073709551619", "0x8000000000000002:0x403F"},
        {"184467440737095516199", "0xA000000000000003:0x4042"},
        {"99999999999999999999", "0xAD78EBC5AC620000:0x4041"},
        {"1844674407370955160,9", "0xCCCCCCCCCCCCCCC7:0x403B"},
        {"-18446744073709551625", "0x8000000000000004:0xC03F"},
        {"1844674407370955161E1", "0xFFFFFFFFFFFFFFFA:0x403E"},
        {"18446744073709551609E-19", "0xEC1E4A7DB695619F:0x3FFF"},
    };
    for (const Row& row : rows) {
        const std::optional<Extended> value = TextToNumber(row.text, ',');
        ASSERT_TRUE(value) << row.text;
        EXPECT_EQ(ExtendedHex(value->sig(), value->signExp()), row.bits) << row.text;
    }
}

} // namespace
