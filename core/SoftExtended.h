#pragma once

#include "ExtendedBits.h"

#include <cstdint>

// The x87 extended format computed in software, bit for bit what the processor gives
// under its default control word (64-bit significand, round to nearest, ties to even,
// all exceptions masked): a 64-bit significand with an explicit integer bit, a 15-bit
// exponent biased by 16383, gradual underflow to subnormals, overflow to infinity.
// Every arithmetic result is built exactly (or with a sticky bit standing for what lies
// below its rounding bit) and then rounded once, in roundPack.
//
// No operand is ever a NaN (asserted): the core reads only numbers, and the one invalid
// operation its formula could meet, zero by zero, it reports before dividing. An invalid
// operation still gives the processor's NaN, the "indefinite", so that every operation on
// numbers has the processor's result; which NaN comes out of a NaN operand is left out.
class SoftExtended {
  public:
    SoftExtended() = default;

    // The memory layout of the format: significand with its explicit integer bit, then
    // sign and 15-bit biased exponent. Requires a canonical encoding: the integer bit is
    // set exactly when the exponent field is not zero.
    static SoftExtended fromBits(uint64_t sig, uint16_t signExp);
    static SoftExtended fromBits(const ExtendedBits& bits) {
        return fromBits(bits.sig, bits.signExp);
    }
    uint64_t sig() const { return sig_; }
    uint16_t signExp() const { return signExp_; }

    static SoftExtended fromDouble(double a);
    static SoftExtended fromInt64(int64_t a);
    static SoftExtended fromUint64(uint64_t a);

    friend SoftExtended operator+(SoftExtended a, SoftExtended b);
    friend SoftExtended operator-(SoftExtended a, SoftExtended b);
    friend SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend SoftExtended operator/(SoftExtended a, SoftExtended b);
    SoftExtended operator-() const { return fromBits(sig_, signExp_ ^ kSignBit); }
    SoftExtended abs() const { return fromBits(sig_, signExp_ & ~kSignBit); }

    // a * 10 + digit, as two operations each rounded to the format. Requires 0 <= digit <= 9.
    SoftExtended mulTenAdd(int digit) const;
    // Nearest integer, ties to even.
    SoftExtended roundToInteger() const;
    // Requires an integral value in [0, 2^64).
    uint64_t toUint64() const;
    // Nearest double, ties to even, subnormals included; infinite when the magnitude
    // is 2^1024 - 2^970 or more.
    double toDouble() const;

    bool isZero() const { return exp() == 0 && sig_ == 0; }
    bool isInf() const { return exp() == kMaxExp && sig_ == kIntegerBit; }
    bool isNegative() const { return signExp_ & kSignBit; }
    // Requires a finite non-zero value: b with 2^b <= |a| < 2^(b+1).
    int binaryExponent() const;

    friend bool operator==(SoftExtended a, SoftExtended b);
    friend bool operator<(SoftExtended a, SoftExtended b);
    friend bool operator>=(SoftExtended a, SoftExtended b);

    static constexpr uint16_t kSignBit = 0x8000;
    static constexpr int kMaxExp = 0x7FFF; // infinities and NaNs
    static constexpr int kBias = 16383;
    static constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
    static constexpr uint64_t kQuietBit = uint64_t{1} << 62;

    int exp() const { return signExp_ & kMaxExp; }
    bool isNaN() const { return exp() == kMaxExp && sig_ != kIntegerBit; }

  private:
    uint64_t sig_ = 0;
    uint16_t signExp_ = 0;
};
