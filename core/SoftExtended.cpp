#include "SoftExtended.h"

#include <bit>
#include <cassert>
#include <cstring>
#include <utility>

#ifndef __SIZEOF_INT128__
#error "SoftExtended needs unsigned __int128 (GCC or Clang on a 64-bit target)"
#endif

namespace {

using uint128 = unsigned __int128;

constexpr int kBias = SoftExtended::kBias;
constexpr int kMaxExp = SoftExtended::kMaxExp;
constexpr uint64_t kIntegerBit = SoftExtended::kIntegerBit;
constexpr uint64_t kQuietBit = SoftExtended::kQuietBit;

// A finite operand as sign, exponent and significand, value sig * 2^(exp - kBias - 63).
// Subnormals take the exponent 1 with their integer bit clear, as the format defines them.
struct Unpacked {
    bool sign;
    int exp;
    uint64_t sig;
};

Unpacked unpack(SoftExtended a) {
    return {a.isNegative(), a.exp() == 0 ? 1 : a.exp(), a.sig()};
}

// The same value with the integer bit at the top of the significand, which for a
// subnormal takes the exponent below 1.
Unpacked normalized(Unpacked u) {
    const int shift = std::countl_zero(u.sig);
    return {u.sign, u.exp - shift, u.sig << shift};
}

uint16_t packSignExp(bool sign, int exp) {
    return static_cast<uint16_t>((sign ? SoftExtended::kSignBit : 0) | exp);
}

SoftExtended zero(bool sign) {
    return SoftExtended::fromBits(0, packSignExp(sign, 0));
}

SoftExtended infinity(bool sign) {
    return SoftExtended::fromBits(kIntegerBit, packSignExp(sign, kMaxExp));
}

// The NaN an invalid operation gives (the format's "indefinite"), as the processor does.
SoftExtended defaultNaN() {
    return SoftExtended::fromBits(kIntegerBit | kQuietBit, packSignExp(true, kMaxExp));
}

// x shifted right by n >= 1 bits, with every bit shifted out ORed into the lowest bit,
// so that rounding still sees that something lay below.
uint128 shiftRightJam(uint128 x, int n) {
    if (n >= 128)
        return x != 0;
    return (x >> n) | ((x << (128 - n)) != 0);
}

int countLeadingZeros(uint128 x) {
    const uint64_t high = static_cast<uint64_t>(x >> 64);
    return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<uint64_t>(x));
}

// The one rounding of every operation: the value sig * 2^(exp - kBias - 127), sig being
// exact or having its lowest bit jammed, rounded to nearest, ties to even, to 64 bits,
// or to fewer where it falls among the subnormals; infinite beyond the largest finite
// value. A zero sig gives a zero of the given sign.
SoftExtended roundPack(bool sign, int exp, uint128 sig) {
    if (sig == 0)
        return zero(sign);
    const int shift = countLeadingZeros(sig);
    sig <<= shift;
    exp -= shift;
    if (exp < 1) {
        // Below the normal range the significand keeps only the bits at or above
        // 2^(1 - kBias - 63).
        sig = shiftRightJam(sig, 1 - exp);
        exp = 1;
    }
    uint64_t z = static_cast<uint64_t>(sig >> 64);
    const uint64_t rest = static_cast<uint64_t>(sig);
    const uint64_t half = uint64_t{1} << 63;
    if (rest > half || (rest == half && (z & 1))) {
        if (++z == 0) {
            z = kIntegerBit;
            ++exp;
        }
    }
    if (exp >= kMaxExp)
        return infinity(sign);
    // A subnormal has no integer bit; one that rounded up to it became the smallest normal.
    return SoftExtended::fromBits(z, packSignExp(sign, (z & kIntegerBit) ? exp : 0));
}

// The one rounding to double: |value| = sig * 2^(exp - 1023 - 63), rounded to nearest,
// ties to even, to 53 bits, or to fewer among the subnormals; infinite from
// 2^1024 - 2^970 up, since that is where rounding carries past the largest double.
double roundPackToDouble(bool sign, int exp, uint64_t sig) {
    uint64_t bits = uint64_t{sign} << 63;
    if (sig != 0) {
        const int shift = std::countl_zero(sig);
        sig <<= shift;
        exp -= shift;
        if (exp < 1) {
            sig = static_cast<uint64_t>(shiftRightJam(sig, 1 - exp));
            exp = 1;
        }
        uint64_t z = sig >> 11;
        const uint64_t rest = sig & 0x7FF;
        if (rest > 0x400 || (rest == 0x400 && (z & 1)))
            ++z;
        if (z >> 53) {
            z >>= 1;
            ++exp;
        }
        if (exp >= 0x7FF)
            bits |= uint64_t{0x7FF} << 52;
        else
            bits |= uint64_t((z >> 52) ? exp : 0) << 52 | (z & ((uint64_t{1} << 52) - 1));
    }
    double z;
    std::memcpy(&z, &bits, sizeof z);
    return z;
}

// Magnitudes of canonical encodings order as exponent field, then significand.
uint128 magnitudeKey(SoftExtended a) {
    return uint128{static_cast<uint64_t>(a.exp())} << 64 | a.sig();
}

SoftExtended add(SoftExtended a, SoftExtended b, bool negateB) {
    assert(!a.isNaN() && !b.isNaN());
    const bool signB = b.isNegative() != negateB;
    if (a.isInf() || b.isInf()) {
        if (a.isInf() && b.isInf() && a.isNegative() != signB)
            return defaultNaN();
        return a.isInf() ? a : infinity(signB);
    }
    Unpacked ua = unpack(a);
    Unpacked ub = unpack(b);
    ub.sign = signB;
    if (ua.exp < ub.exp || (ua.exp == ub.exp && ua.sig < ub.sig))
        std::swap(ua, ub);
    // Both significands one bit below the top, leaving room for the carry of a sum; the
    // smaller operand is aligned to the larger with 63 bits to spare below it.
    const uint128 sigA = uint128{ua.sig} << 63;
    uint128 sigB = uint128{ub.sig} << 63;
    if (ua.exp > ub.exp)
        sigB = shiftRightJam(sigB, ua.exp - ub.exp);
    if (ua.sign == ub.sign)
        return roundPack(ua.sign, ua.exp + 1, sigA + sigB);
    // An exact cancellation gives +0 under round to nearest.
    const uint128 difference = sigA - sigB;
    return roundPack(difference != 0 && ua.sign, ua.exp + 1, difference);
}

} // namespace

SoftExtended SoftExtended::fromBits(uint64_t sig, uint16_t signExp) {
    assert(((signExp & kMaxExp) != 0) == ((sig & kIntegerBit) != 0));
    SoftExtended z;
    z.sig_ = sig;
    z.signExp_ = signExp;
    return z;
}

SoftExtended SoftExtended::fromDouble(double a) {
    uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    const bool sign = bits >> 63;
    const int biasedExp = static_cast<int>(bits >> 52) & 0x7FF;
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    if (biasedExp == 0x7FF) {
        assert(fraction == 0);
        return infinity(sign);
    }
    // value = fraction * 2^(1 - 1023 - 52) for a subnormal, with the hidden bit otherwise.
    if (biasedExp == 0)
        return roundPack(sign, 1 - 1023 - 52 + kBias + 127, fraction);
    return roundPack(sign, biasedExp - 1023 - 52 + kBias + 127, fraction | uint64_t{1} << 52);
}

SoftExtended SoftExtended::fromInt64(int64_t a) {
    const uint64_t magnitude = a < 0 ? 0 - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
    return roundPack(a < 0 && magnitude != 0, kBias + 127, magnitude);
}

SoftExtended SoftExtended::fromUint64(uint64_t a) {
    return roundPack(false, kBias + 127, a);
}

SoftExtended operator+(SoftExtended a, SoftExtended b) {
    return add(a, b, false);
}

SoftExtended operator-(SoftExtended a, SoftExtended b) {
    return add(a, b, true);
}

SoftExtended operator*(SoftExtended a, SoftExtended b) {
    assert(!a.isNaN() && !b.isNaN());
    const bool sign = a.isNegative() != b.isNegative();
    if (a.isInf() || b.isInf()) {
        if (a.isZero() || b.isZero())
            return defaultNaN();
        return infinity(sign);
    }
    const Unpacked ua = unpack(a);
    const Unpacked ub = unpack(b);
    // The product of two 64-bit significands is exact in 128 bits.
    return roundPack(sign, ua.exp + ub.exp - kBias + 1, uint128{ua.sig} * ub.sig);
}

SoftExtended operator/(SoftExtended a, SoftExtended b) {
    assert(!a.isNaN() && !b.isNaN());
    const bool sign = a.isNegative() != b.isNegative();
    if (a.isInf())
        return b.isInf() ? defaultNaN() : infinity(sign);
    if (b.isInf())
        return zero(sign);
    if (b.isZero())
        return a.isZero() ? defaultNaN() : infinity(sign);
    if (a.isZero())
        return zero(sign);
    // With both significands normalised the quotient has 64 or 65 bits.
    const Unpacked ua = normalized(unpack(a));
    const Unpacked ub = normalized(unpack(b));
    const uint128 numerator = uint128{ua.sig} << 64;
    uint128 q = numerator / ub.sig;
    uint128 r = numerator - q * ub.sig;
    // One more quotient bit, so that a 64-bit quotient has its rounding bit, and the
    // remainder as a separate sticky bit below it.
    r <<= 1;
    const bool nextBit = r >= ub.sig;
    if (nextBit)
        r -= ub.sig;
    q = (q << 2) | (uint128{nextBit} << 1) | (r != 0);
    // q stands for sigA / sigB * 2^66.
    return roundPack(sign, ua.exp - ub.exp + kBias + 127 - 66, q);
}

SoftExtended SoftExtended::mulTenAdd(int digit) const {
    assert(digit >= 0 && digit <= 9);
    static const SoftExtended kTen = fromInt64(10);
    return *this * kTen + fromInt64(digit);
}

SoftExtended SoftExtended::roundToInteger() const {
    assert(!isNaN());
    if (isInf() || isZero() || exp() >= kBias + 63)
        return *this;
    // Below 2^63 the magnitude plus 2^63 lies in [2^63, 2^64], where the spacing of the
    // format is 1: the sum is the magnitude rounded to an integer, ties to even, and
    // taking 2^63 away again is exact.
    const SoftExtended twoTo63 = fromBits(kIntegerBit, kBias + 63);
    const SoftExtended z = (abs() + twoTo63) - twoTo63;
    return isNegative() ? -z : z;
}

uint64_t SoftExtended::toUint64() const {
    if (isZero())
        return 0;
    const int e = exp() - kBias;
    assert(!isNegative() && e >= 0 && e < 64);
    return sig_ >> (63 - e);
}

int SoftExtended::binaryExponent() const {
    assert(!isZero() && exp() != kMaxExp);
    return normalized(unpack(*this)).exp - kBias;
}

double SoftExtended::toDouble() const {
    // An infinity takes the same path: its exponent lies beyond every double's.
    assert(!isNaN());
    const Unpacked u = unpack(*this);
    return roundPackToDouble(u.sign, u.exp - kBias + 1023, u.sig);
}

bool operator==(SoftExtended a, SoftExtended b) {
    assert(!a.isNaN() && !b.isNaN());
    if (a.isZero() && b.isZero())
        return true;
    return a.sig() == b.sig() && a.signExp() == b.signExp();
}

bool operator<(SoftExtended a, SoftExtended b) {
    assert(!a.isNaN() && !b.isNaN());
    if (a.isZero() && b.isZero())
        return false;
    if (a.isNegative() != b.isNegative())
        return a.isNegative();
    return a.isNegative() ? magnitudeKey(b) < magnitudeKey(a) : magnitudeKey(a) < magnitudeKey(b);
}

bool operator>=(SoftExtended a, SoftExtended b) {
    return !(a < b);
}
