#include "PowersOfTen.h"

#include <gtest/gtest.h>

namespace {

// The asserts that state the core's contracts fire where they are compiled in. Without them
// (NDEBUG) the test is skipped, unless the build asked for them, as the quick preset does.
TEST(ContractsDeathTest, AreChecked) {
#ifdef NDEBUG
#ifdef INTERPOLATION_ASSERTS
    FAIL() << "the build asks for the asserts, and NDEBUG compiles them out";
#else
    GTEST_SKIP() << "asserts compiled out (NDEBUG)";
#endif
#else
    // Scaling up reaches 10^5119 at most: a larger power has no row in the tables.
    EXPECT_DEATH(ScaleByPowerOfTen(Extended::fromInt64(1), 5120), "n < 5120");
#endif
}

} // namespace
