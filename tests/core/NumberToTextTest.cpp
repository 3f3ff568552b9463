#include "NumberToText.h"
#include "FormattingTable.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(NumberToText, WritesEdgesWithEitherSeparator) {
    for (const FormatCase& c : kFormattingTable) {
        std::string dot = c.comma;
        std::replace(dot.begin(), dot.end(), ',', '.');
        const Extended v = Extended::fromDouble(c.value);
        EXPECT_EQ(NumberToText(v, ','), c.comma) << std::hexfloat << c.value;
        EXPECT_EQ(NumberToText(v, '.'), dot) << std::hexfloat << c.value;
    }
}

} // namespace
