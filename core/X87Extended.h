#pragma once

#include "ExtendedBits.h"
#include "LongDoubleFormat.h"

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>

// Included only where LONG_DOUBLE_IS_X87 holds; Extended.h takes SoftExtended elsewhere.
#if !LONG_DOUBLE_IS_X87
#error "X87Extended needs long double to be the x87 extended format"
#endif

// The x87 extended format as the processor provides it: every operation is one
// x87 instruction, rounded to nearest, ties to even, under the default control word
// (64-bit significand, all exceptions masked).
class X87Extended {
  public:
    static constexpr uint16_t kSignBit = 0x8000;
    static constexpr int kMaxExp = 0x7FFF; // the exponent field: infinities and NaNs
    static constexpr int kBias = 16383;
    static constexpr uint64_t kIntegerBit = uint64_t{1} << 63;

    X87Extended() = default;

    // The memory layout of the format: significand with its explicit integer bit,
    // then sign and 15-bit biased exponent. Requires a canonical encoding: the integer bit is
    // set exactly when the exponent field is not zero (the processor takes the others, the
    // unnormals and pseudo-denormals, differently or not at all, and the software model has
    // none of them).
    static X87Extended fromBits(uint64_t sig, uint16_t signExp) {
        assert(isCanonical(sig, signExp));
        unsigned char bytes[sizeof(long double)] = {};
        std::memcpy(bytes, &sig, 8);
        std::memcpy(bytes + 8, &signExp, 2);
        X87Extended z;
        std::memcpy(&z.v_, bytes, sizeof z.v_);
        return z;
    }
    // Read straight from a row in memory, whose layout is the format's own: one load, with
    // no copy assembled on the way (a reload of that copy would wait for its stores).
    // The same rule holds.
    static X87Extended fromBits(const ExtendedBits& bits) {
        static_assert(sizeof(ExtendedBits) == sizeof(long double));
        assert(isCanonical(bits.sig, bits.signExp));
        X87Extended z;
        std::memcpy(&z.v_, &bits, sizeof z.v_);
        return z;
    }
    uint64_t sig() const {
        uint64_t sig;
        std::memcpy(&sig, &v_, 8);
        return sig;
    }
    uint16_t signExp() const {
        uint16_t signExp;
        std::memcpy(&signExp, reinterpret_cast<const unsigned char*>(&v_) + 8, 2);
        return signExp;
    }

    static X87Extended fromDouble(double a) { return X87Extended(a); }
    static X87Extended fromInt64(int64_t a) { return X87Extended(static_cast<long double>(a)); }
    static X87Extended fromUint64(uint64_t a) { return X87Extended(static_cast<long double>(a)); }

    friend X87Extended operator+(X87Extended a, X87Extended b) { return X87Extended(a.v_ + b.v_); }
    friend X87Extended operator-(X87Extended a, X87Extended b) { return X87Extended(a.v_ - b.v_); }
    friend X87Extended operator*(X87Extended a, X87Extended b) { return X87Extended(a.v_ * b.v_); }
    friend X87Extended operator/(X87Extended a, X87Extended b) { return X87Extended(a.v_ / b.v_); }
    X87Extended operator-() const { return X87Extended(-v_); }
    X87Extended abs() const { return X87Extended(std::fabs(v_)); }

    // a * 10 + digit, as two operations each rounded to the format. Requires 0 <= digit <= 9.
    X87Extended mulTenAdd(int digit) const {
        assert(digit >= 0 && digit <= 9);
        long double t = v_ * 10.0L;
        return X87Extended(t + static_cast<long double>(digit));
    }
    // Nearest integer, ties to even (the rounding mode is never changed from nearest).
    X87Extended roundToInteger() const { return X87Extended(std::rint(v_)); }
    // Requires an integral value in [0, 2^64).
    uint64_t toUint64() const {
        assert(v_ >= 0 && v_ < 0x1p64L && std::rint(v_) == v_);
        constexpr long double kTwoTo63 = 0x1p63L;
        if (v_ >= kTwoTo63) // beyond the signed store; taking 2^63 off an integer there is exact
            return storeInteger(v_ - kTwoTo63) + (uint64_t{1} << 63);
        return storeInteger(v_);
    }
    // Nearest double, ties to even, subnormals included; infinite when the magnitude
    // is 2^1024 - 2^970 or more.
    double toDouble() const { return static_cast<double>(v_); }

    bool isZero() const { return v_ == 0; }
    bool isInf() const { return std::isinf(v_); }
    // From the bits, which a value passed in memory already has there; the processor's own
    // test (fxam) would wait on reading its status word.
    bool isNegative() const { return signExp() & kSignBit; }
    // Requires a finite non-zero value: b with 2^b <= |a| < 2^(b+1).
    // Read from the bits: std::ilogb is a library call, a tenth of a whole conversion.
    int binaryExponent() const {
        assert(v_ != 0 && std::isfinite(v_));
        const int biased = signExp() & kMaxExp;
        if (biased != 0)
            return biased - kBias;
        return 1 - kBias - std::countl_zero(sig()); // subnormal: the leading one's place
    }

    friend bool operator==(X87Extended a, X87Extended b) { return a.v_ == b.v_; }
    friend bool operator<(X87Extended a, X87Extended b) { return a.v_ < b.v_; }
    friend bool operator>=(X87Extended a, X87Extended b) { return a.v_ >= b.v_; }

  private:
    explicit X87Extended(long double v) : v_(v) {}

    static constexpr bool isCanonical(uint64_t sig, uint16_t signExp) {
        return ((signExp & kMaxExp) != 0) == ((sig & kIntegerBit) != 0);
    }

    // An integral value below 2^63 as an integer, stored by the processor's conversion. For
    // an integral value the conversion is exact whatever the rounding mode, so it is taken
    // in the one the program runs in: the language's conversion truncates, and switches the
    // rounding mode for it and back again, each switch a stall.
    static int64_t storeInteger(long double v) {
        int64_t z;
        asm("fistpll %0" : "=m"(z) : "t"(v) : "st");
        return z;
    }

    long double v_ = 0;
};
