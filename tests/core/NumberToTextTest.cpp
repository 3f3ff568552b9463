/*
 * Writes the values of two tables as text, once with each separator, and compares them with the
 * expected strings. The tables hold only the comma form, from which the point form is derived.
 */
#include "NumberToText.h"
#include "BitsHex.h"
#include "FormattingTable.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

// Works on its own copy; the comma occurs in these texts only as the separator, so "1,5E-300"
// becomes "1.5E-300".
std::string withPoint(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

TEST(NumberToText, WritesEdgesWithEitherSeparator) {
    for (const FormatCase& c : kFormattingTable) {
        const Extended v = Extended::fromDouble(c.value);
        EXPECT_EQ(NumberToText(v, ','), c.comma) << DoubleHex(c.value);
        EXPECT_EQ(NumberToText(v, '.'), withPoint(c.comma)) << DoubleHex(c.value);
    }
}

TEST(NumberToText, CorrectsTheDigitsByTen) {
    for (const ExtendedFormatCase& c : kExtendedFormattingTable) {
        // Built from bits because these magnitudes, such as 1E-4933, would become zero as a
        // double.
        const Extended v = Extended::fromBits(c.sig, c.signExp);
        EXPECT_EQ(NumberToText(v, ','), c.comma) << ExtendedHex(c.sig, c.signExp);
        EXPECT_EQ(NumberToText(v, '.'), withPoint(c.comma)) << ExtendedHex(c.sig, c.signExp);
    }
}

} // namespace
