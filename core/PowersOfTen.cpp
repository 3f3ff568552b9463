/*
 * Scales an extended value by a power of ten in at most three table steps, each rounded to the
 * format.
 */
#include "PowersOfTen.h"

#include <cassert>

namespace {

#include "PowersOfTen.inc"

Extended toExtended(ExtendedBits bits) {
    return Extended::fromBits(bits.sig, bits.signExp);
}

} // namespace

Extended ScaleByPowerOfTen(Extended v, int64_t n) {
    assert(n < 5120);
    if (n == 0)
        return v;
    if (n <= -5120)
        return Extended();
    const bool up = n > 0;
    const int m = static_cast<int>(up ? n : -n);
    auto apply = [&](ExtendedBits factor) {
        v = up ? v * toExtended(factor) : v / toExtended(factor);
    };
    // For n = -700, m is 700 and v is divided by 10^28, 10^160 and 10^512 in turn.
    apply(kPowersOfTenOnes[m % 32]);
    if (int k = (m / 32) % 16; k != 0)
        apply(kPowersOfTenThirtyTwos[k]);
    if (int j = m / 512; j != 0)
        apply(kPowersOfTenFiveTwelves[j]);
    return v;
}
