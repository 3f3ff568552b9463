// Every factor the scaling uses must be the extended number nearest to its power of ten:
// closer to the exact power than either neighbouring extended number, or as close as one of
// them with an even significand. The distances are computed exactly.

#include "ModelExtended.h"
#include "PowersOfTen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Big enough to hold 10^4608 and its distance to a 64-bit neighbour exactly.
constexpr mpfr_prec_t kExactBits = 20000;

class Exact {
  public:
    Exact() { mpfr_init2(v_, kExactBits); }
    ~Exact() { mpfr_clear(v_); }
    Exact(const Exact&) = delete;
    Exact& operator=(const Exact&) = delete;
    mpfr_ptr get() { return v_; }

  private:
    mpfr_t v_;
};

// |10^p - a|, exactly, in distance.
void DistanceToPower(mpfr_ptr distance, mpfr_srcptr power, mpfr_srcptr a) {
    ASSERT_EQ(mpfr_sub(distance, power, a, MPFR_RNDN), 0) << "distance not exact";
    mpfr_abs(distance, distance, MPFR_RNDN);
}

void ExpectNearest(ExtendedBits entry, unsigned p) {
    SCOPED_TRACE("1e" + std::to_string(p) + ": table " + BitsHex({entry.sig, entry.signExp}) +
                 ", nearest " + ModelExtended::NearestPowerOfTen(p).Hex());
    ASSERT_EQ(entry.signExp & 0x8000, 0) << "negative";
    ASSERT_NE(entry.signExp & 0x7fff, 0) << "not a normal number";
    ASSERT_NE(entry.signExp & 0x7fff, 0x7fff) << "not finite";
    ASSERT_NE(entry.sig >> 63, 0u) << "integer bit clear";

    Exact power;
    ASSERT_EQ(mpfr_ui_pow_ui(power.get(), 10, p, MPFR_RNDN), 0) << "power not exact";
    ModelExtended a = ModelExtended::FromBits({entry.sig, entry.signExp});
    ModelExtended below = a;
    mpfr_nextbelow(below.get());
    ModelExtended above = a;
    mpfr_nextabove(above.get());

    Exact toEntry, toBelow, toAbove;
    DistanceToPower(toEntry.get(), power.get(), a.get());
    DistanceToPower(toBelow.get(), power.get(), below.get());
    DistanceToPower(toAbove.get(), power.get(), above.get());
    bool even = (entry.sig & 1) == 0;
    int belowOrder = mpfr_cmp(toEntry.get(), toBelow.get());
    int aboveOrder = mpfr_cmp(toEntry.get(), toAbove.get());
    EXPECT_TRUE(belowOrder < 0 || (belowOrder == 0 && even)) << "the number below is nearer";
    EXPECT_TRUE(aboveOrder < 0 || (aboveOrder == 0 && even)) << "the number above is nearer";
}

TEST(PowersOfTenTable, OnesAreNearest) {
    for (int i = 0; i < 32; ++i)
        ExpectNearest(PowerOfTenOnes(i), i);
}

TEST(PowersOfTenTable, ThirtyTwosAreNearest) {
    for (int k = 0; k < 16; ++k)
        ExpectNearest(PowerOfTenThirtyTwos(k), 32 * k);
}

TEST(PowersOfTenTable, FiveTwelvesAreNearest) {
    for (int j = 0; j < 10; ++j)
        ExpectNearest(PowerOfTenFiveTwelves(j), 512 * j);
}

} // namespace
