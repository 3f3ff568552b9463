#pragma once

#include "Extended.h"

#include <cstdint>

// An extended value's memory layout: the significand with its explicit integer bit, then
// sign and biased exponent. The rows of the generated table PowersOfTen.inc are these.
struct ExtendedBits {
    uint64_t sig;
    uint16_t signExp;
};

// v scaled by ten to the power n: multiplied (n > 0) or divided (n < 0) in turn by
// 10^(m mod 32), 10^(32((m div 32) mod 16)) and 10^(512(m div 512)), m = |n|, each step
// rounded to extended and the factors of 10^0 skipped; zero when n <= -5120.
// Requires n < 5120.
Extended ScaleByPowerOfTen(Extended v, int64_t n);
