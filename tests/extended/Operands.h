#pragma once

// The operands of the differential test of SoftExtended, drawn from a fixed seed: the same
// sequence on every platform and compiler (no unspecified order of evaluation, no
// library-defined distribution), so that a build without the references can check that
// it computes what the references approved.

#include "BitsHex.h"
#include "SoftExtended.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <utility>

namespace operands {

using Soft = SoftExtended;

constexpr int kBias = Soft::kBias;
constexpr int kMaxFiniteExp = Soft::kMaxExp - 1;
constexpr uint64_t kIntegerBit = Soft::kIntegerBit;

// How many cases each test draws: the binary operations, and all others.
constexpr int kBinaryRuns = 250'000;
constexpr int kUnaryRuns = 100'000;

inline Soft Bits(uint64_t sig, int exp, bool sign) {
    return Soft::fromBits(sig, static_cast<uint16_t>((sign ? Soft::kSignBit : 0) | exp));
}

// The value u, exactly.
inline Soft Integer(uint64_t u) {
    const int zeros = std::countl_zero(u);
    return u == 0 ? Soft() : Bits(u << zeros, kBias + 63 - zeros, false);
}

inline std::string Hex(Soft a) {
    return ExtendedHex(a.sig(), a.signExp());
}

struct Pair {
    Soft a, b;
};

struct DigitCase {
    Soft a;
    int digit;
};

struct ConversionCase {
    double d;
    int64_t integer;
};

// Random operands, most of them where the format is hard: at the ends of the exponent
// range, among the subnormals, with significands that are all ones, a single bit or
// short, at and next to zero and infinity. Never a NaN, which SoftExtended never meets.
class Operands {
  public:
    uint64_t bits64() { return random_(); }
    // Spelled out rather than std::uniform_int_distribution, whose results differ
    // between standard libraries: every platform must draw the same operands.
    int uniform(int low, int high) {
        return low + static_cast<int>(random_() % static_cast<uint64_t>(high - low + 1));
    }
    bool chance(int percent) { return uniform(1, 100) <= percent; }

    uint64_t significand() {
        switch (uniform(0, 5)) {
        case 0:
            return ~uint64_t{0};
        case 1:
            return kIntegerBit | (uint64_t{1} << uniform(0, 62));
        case 2:
            return ~uint64_t{0} << uniform(0, 63);
        case 3: { // a short significand: products and sums of these meet ties
            const uint64_t sig = bits64() | kIntegerBit;
            return sig & ~uint64_t{0} << uniform(24, 63);
        }
        default:
            return bits64() | kIntegerBit;
        }
    }

    int exponent() {
        switch (uniform(0, 5)) {
        case 0:
            return uniform(1, 70);
        case 1:
            return uniform(kMaxFiniteExp - 70, kMaxFiniteExp);
        case 2:
            return uniform(kBias - 70, kBias + 70);
        case 3: // the double range and its subnormals
            return uniform(kBias - 1100, kBias + 1030);
        default:
            return uniform(1, kMaxFiniteExp);
        }
    }

    Soft subnormal() {
        uint64_t sig = 0;
        while (sig == 0) {
            const uint64_t wide = chance(50) ? significand() : bits64();
            sig = wide >> uniform(1, 63);
        }
        return Bits(sig, 0, chance(50));
    }

    Soft any() {
        const bool sign = chance(50);
        switch (uniform(0, 19)) {
        case 0:
            return Bits(0, 0, sign);
        case 1:
        case 2:
            return Bits(kIntegerBit, Soft::kMaxExp, sign);
        case 3:
        case 4:
            return subnormal();
        default: {
            const uint64_t sig = significand();
            return Bits(sig, exponent(), sign);
        }
        }
    }

    // A second operand close to the first in the ways that matter: the same or the
    // opposite value (exact cancellation), a neighbour, or a value shifted by about the
    // significand's width, so that alignment lands on the rounding bit.
    Soft partner(Soft a) {
        if (a.exp() == 0 || a.exp() == Soft::kMaxExp || chance(40))
            return any();
        const bool sign = chance(50);
        switch (uniform(0, 3)) {
        case 0:
            return Bits(a.sig(), a.exp(), sign);
        case 1: {
            const uint64_t sig = a.sig() + static_cast<uint64_t>(uniform(-3, 3));
            return sig & kIntegerBit ? Bits(sig, a.exp(), sign) : Bits(a.sig(), a.exp(), sign);
        }
        default: {
            const int exp = a.exp() - uniform(0, 130);
            if (exp < 1)
                return subnormal();
            return Bits(significand(), exp, sign);
        }
        }
    }

    // A second operand that puts a product or quotient near the top or the bottom of the
    // range: resultExp is the biased exponent aimed at.
    Soft scaledPartner(Soft a, bool forQuotient) {
        if (a.exp() == 0 || a.exp() == Soft::kMaxExp || chance(30))
            return partner(a);
        const int resultExp =
            chance(50) ? uniform(-70, 70) : uniform(kMaxFiniteExp - 5, kMaxFiniteExp + 2);
        int exp = forQuotient ? a.exp() - resultExp + kBias : resultExp - a.exp() + kBias;
        if (exp < 1)
            return subnormal();
        if (exp > kMaxFiniteExp)
            exp = kMaxFiniteExp;
        const uint64_t sig = significand();
        return Bits(sig, exp, chance(50));
    }

    // The cases of each operation, in the order the tests take them.
    Pair sumCase() {
        const Soft a = any();
        return {a, partner(a)};
    }
    Pair productCase() {
        const Soft a = any();
        return {a, scaledPartner(a, false)};
    }
    Pair quotientCase() {
        const Soft a = any();
        return {a, scaledPartner(a, true)};
    }
    Pair comparisonCase() { return sumCase(); }

    // Besides the usual operands: just below the overflow bound, integers from 2^56 on,
    // where adding a digit meets ties, and integers up to and around 2^60, where the
    // digits of a text stop being exact.
    DigitCase mulTenAddCase() {
        Soft a = any();
        if (chance(20)) {
            const uint64_t sig = significand();
            a = Bits(sig, kMaxFiniteExp - uniform(0, 4), false);
        } else if (chance(20)) {
            const uint64_t sig = significand();
            a = Bits(sig, kBias + uniform(56, 68), false);
        } else if (chance(30)) {
            const uint64_t wide = bits64();
            const uint64_t u = chance(50)
                                   ? wide >> uniform(1, 63)
                                   : (uint64_t{1} << 60) + static_cast<uint64_t>(uniform(-9, 9));
            a = Integer(u);
        }
        return {a, uniform(0, 9)};
    }

    Soft roundToIntegerCase() {
        if (chance(50)) {
            // m / 2 for an odd m: exactly halfway between two integers.
            const uint64_t wide = bits64();
            const uint64_t m = wide >> uniform(0, 63) | 1;
            const int length = 64 - std::countl_zero(m);
            return Bits(m << (64 - length), kBias + length - 2, chance(50));
        }
        if (chance(50)) {
            const uint64_t sig = significand();
            const int exp = kBias + uniform(-3, 65);
            return Bits(sig, exp, chance(50));
        }
        return any();
    }

    Soft toDoubleCase() {
        const bool sign = chance(50);
        switch (uniform(0, 3)) {
        case 0: {
            // Around 2^1024 - 2^970, the first magnitude that rounds to infinity.
            const uint64_t sig = 0xFFFFFFFFFFFFFC00 + static_cast<uint64_t>(uniform(-2048, 1023));
            return Bits(sig, kBias + 1023 + uniform(0, 1), sign);
        }
        case 1: {
            // Among the double subnormals, often exactly halfway between two of them.
            const int exp = kBias - 1022 - uniform(-2, 66);
            uint64_t sig = significand();
            const int roundingBit = kBias - 1012 - exp;
            if (roundingBit <= 63 && chance(50))
                sig =
                    (sig & ~uint64_t{0} << roundingBit) | uint64_t{1} << roundingBit | kIntegerBit;
            return Bits(sig, exp, sign);
        }
        case 2: { // halfway between two normal doubles
            const uint64_t sig = significand();
            return Bits((sig & ~uint64_t{0x7FF}) | 0x400, exponent(), sign);
        }
        default:
            return any();
        }
    }

    ConversionCase conversionCase() {
        const uint64_t wide = bits64();
        uint64_t doubleBits = wide >> (chance(20) ? 12 : 0);
        const uint64_t exponentField = uint64_t{0x7FF} << 52;
        if ((doubleBits & exponentField) == exponentField)
            doubleBits &= ~((uint64_t{1} << 52) - 1); // an infinity where a NaN would be
        double d;
        std::memcpy(&d, &doubleBits, sizeof d);
        const int64_t integer = static_cast<int64_t>(bits64());
        return {d, integer >> uniform(0, 63)};
    }

    // An integral value in [0, 2^64) and the integer itself.
    std::pair<Soft, uint64_t> integerCase() {
        const uint64_t wide = bits64();
        const uint64_t u = wide >> uniform(0, 63);
        return {Integer(u), u};
    }

  private:
    std::mt19937_64 random_{20240531};
};

// FNV-1a over the results of a run, to compare a run with the one the references checked.
class Digest {
  public:
    void add(uint64_t x) {
        for (int i = 0; i < 8; ++i) {
            value_ ^= (x >> (8 * i)) & 0xFF;
            value_ *= 0x100000001B3;
        }
    }
    void add(Soft z) {
        add(z.sig());
        add(uint64_t{z.signExp()});
    }
    void add(double d) {
        uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        add(bits);
    }
    uint64_t value() const { return value_; }

  private:
    uint64_t value_ = 0xCBF29CE484222325;
};

} // namespace operands
