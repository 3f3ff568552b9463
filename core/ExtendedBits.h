#pragma once

#include <cstdint>

// An extended value's memory layout: the significand with its explicit integer bit, then
// sign and biased exponent; on x86 the very bytes a long double holds. The rows of the
// generated table PowersOfTen.inc are these.
struct ExtendedBits {
    uint64_t sig;
    uint16_t signExp;
};
