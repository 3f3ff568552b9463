#pragma once

#include "Extended.h"

#include <cstdint>

struct ExtendedBits {
    uint64_t sig;
    uint16_t signExp;
};

// The factors the scaling multiplies or divides by, nearest to their powers of ten.
ExtendedBits PowerOfTenOnes(int i);        // 10^i, 0 <= i < 32
ExtendedBits PowerOfTenThirtyTwos(int k);  // 10^(32k), 0 <= k < 16
ExtendedBits PowerOfTenFiveTwelves(int j); // 10^(512j), 0 <= j < 10

// v scaled by ten to the power n: multiplied (n > 0) or divided (n < 0) in turn by
// 10^(m mod 32), 10^(32((m div 32) mod 16)) and 10^(512(m div 512)), m = |n|, each step
// rounded to extended and the factors of 10^0 skipped; zero when n <= -5120.
// Requires n < 5120.
Extended ScaleByPowerOfTen(Extended v, int64_t n);
