// Every factor the scaling uses must be the extended number nearest to its power of ten:
// closer to the exact power than either neighbouring extended number, or as close as one of
// them with an even significand. The distances are computed exactly.

#include "BitsHex.h"
#include "ModelExtended.h"
#include "PowersOfTen.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

// The very tables the core compiles in, 10^i, 10^(32k) and 10^(512j) with i, k, j from 0.
#include "PowersOfTen.inc"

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
void distanceToPower(mpfr_ptr distance, mpfr_srcptr power, mpfr_srcptr a) {
    ASSERT_EQ(mpfr_sub(distance, power, a, MPFR_RNDN), 0) << "distance not exact";
    mpfr_abs(distance, distance, MPFR_RNDN);
}

void expectNearest(ExtendedBits entry, unsigned p) {
    SCOPED_TRACE("1e" + std::to_string(p) + ": table " + ExtendedHex(entry.sig, entry.signExp) +
                 ", nearest " + ModelExtended::nearestPowerOfTen(p).hex());
    ASSERT_EQ(entry.signExp & 0x8000, 0) << "negative";
    ASSERT_NE(entry.signExp & 0x7fff, 0) << "not a normal number";
    ASSERT_NE(entry.signExp & 0x7fff, 0x7fff) << "not finite";
    ASSERT_NE(entry.sig >> 63, 0u) << "integer bit clear";

    Exact power;
    ASSERT_EQ(mpfr_ui_pow_ui(power.get(), 10, p, MPFR_RNDN), 0) << "power not exact";
    ModelExtended a = ModelExtended::fromBits({entry.sig, entry.signExp});
    ModelExtended below = a;
    mpfr_nextbelow(below.get());
    ModelExtended above = a;
    mpfr_nextabove(above.get());

    Exact toEntry, toBelow, toAbove;
    distanceToPower(toEntry.get(), power.get(), a.get());
    distanceToPower(toBelow.get(), power.get(), below.get());
    distanceToPower(toAbove.get(), power.get(), above.get());
    bool even = (entry.sig & 1) == 0;
    int belowOrder = mpfr_cmp(toEntry.get(), toBelow.get());
    int aboveOrder = mpfr_cmp(toEntry.get(), toAbove.get());
    EXPECT_TRUE(belowOrder < 0 || (belowOrder == 0 && even)) << "the number below is nearer";
    EXPECT_TRUE(aboveOrder < 0 || (aboveOrder == 0 && even)) << "the number above is nearer";
}

TEST(PowersOfTenTable, OnesAreNearest) {
    ASSERT_EQ(std::size(kPowersOfTenOnes), 32u);
    for (unsigned i = 0; i < 32; ++i)
        expectNearest(kPowersOfTenOnes[i], i);
}

TEST(PowersOfTenTable, ThirtyTwosAreNearest) {
    ASSERT_EQ(std::size(kPowersOfTenThirtyTwos), 16u);
    for (unsigned k = 0; k < 16; ++k)
        expectNearest(kPowersOfTenThirtyTwos[k], 32 * k);
}

TEST(PowersOfTenTable, FiveTwelvesAreNearest) {
    ASSERT_EQ(std::size(kPowersOfTenFiveTwelves), 10u);
    for (unsigned j = 0; j < 10; ++j)
        expectNearest(kPowersOfTenFiveTwelves[j], 512 * j);
}

} // namespace
