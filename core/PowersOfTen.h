#pragma once

#include "Extended.h"
#include "ExtendedBits.h"

#include <cassert>
#include <cstdint>

namespace powers_of_ten {
#include "PowersOfTen.inc"
} // namespace powers_of_ten

// v scaled by ten to the power n: multiplied (n > 0) or divided (n < 0) in turn by
// 10^(m mod 32), 10^(32((m div 32) mod 16)) and 10^(512(m div 512)), m = |n|, each step
// rounded to extended and the factors of 10^0 skipped; zero when n <= -5120.
// Requires n < 5120.
// Inline, since an extended value goes to a function and back through memory, and on these
// processors that store and reload take as long as the multiplication itself.
inline Extended ScaleByPowerOfTen(Extended v, int64_t n) {
    using namespace powers_of_ten;
    assert(n < 5120);
    if (n == 0)
        return v;
    if (n <= -5120)
        return Extended();
    const bool up = n > 0;
    const int m = static_cast<int>(up ? n : -n);
    auto scaled = [up](Extended a, const ExtendedBits& factor) {
        return up ? a * Extended::fromBits(factor) : a / Extended::fromBits(factor);
    };
    v = scaled(v, kPowersOfTenOnes[m % 32]);
    if (int k = (m / 32) % 16; k != 0)
        v = scaled(v, kPowersOfTenThirtyTwos[k]);
    if (int j = m / 512; j != 0)
        v = scaled(v, kPowersOfTenFiveTwelves[j]);
    return v;
}
