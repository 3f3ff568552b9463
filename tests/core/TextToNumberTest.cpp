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
            EXPECT_FALSE(value) << "read as " << extendedHex(value->sig(), value->signExp());
            continue;
        }
        ASSERT_TRUE(value) << "not a number";
        EXPECT_EQ(extendedHex(value->sig(), value->signExp()), c.bits);
        const double rounded = value->toDouble();
        EXPECT_EQ(std::isinf(rounded) ? "overflow" : doubleHex(rounded), c.rounded);
    }
}

} // namespace
