#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The one way the tests print the bits of a value. An extended value as "0xSIG:0xSIGNEXP",
// its memory layout: the significand with its explicit integer bit, then sign and biased
// exponent.
inline std::string ExtendedHex(uint64_t sig, uint16_t signExp) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llX:0x%04X", static_cast<unsigned long long>(sig),
                  static_cast<unsigned>(signExp));
    return text;
}

// A double as a hexadecimal floating-point literal, which holds every bit of a finite value.
inline std::string DoubleHex(double d) {
    char text[32];
    std::snprintf(text, sizeof text, "%a", d);
    return text;
}
