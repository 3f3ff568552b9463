#include "NumberToText.h"

#include "PowersOfTen.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

constexpr int kDigits = 18;
constexpr int kShownDigits = 15;

// "00" to "99": digits are written two at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The four decimal digits of value, below 10^4, leading zeros included.
void putFourDigits(uint32_t value, char* out) {
    std::memcpy(out, &kDigitPairs[2 * (value / 100)], 2);
    std::memcpy(out + 2, &kDigitPairs[2 * (value % 100)], 2);
}

// floor(b * log10(2)) + 1, with log10(2) as 19728 / 65536 in 16-bit fixed point. Requires
// -16445 <= b <= 16383, the binary exponents of the finite non-zero extended values from the
// smallest subnormal up; gives -4950 to 4932, so that the scaling by 10^(18 - E) stays
// inside the powers of ten the table covers.
int decimalExponentEstimate(int b) {
    assert(b >= -16445 && b <= 16383);
    const int64_t scaled = int64_t{b} * 19728;
    const int64_t floorQuotient = scaled >= 0 ? scaled / 65536 : -((-scaled + 65535) / 65536);
    return static_cast<int>(floorQuotient) + 1;
}

// The 18 decimal digits N of |v| and its exponent E, |v| ~ 0.N x 10^E.
struct Digits {
    uint64_t n;
    int e;
};

// b is the magnitude's binary exponent.
Digits eighteenDigits(Extended magnitude, int b) {
    const Extended ten = Extended::fromInt64(10);
    const Extended low = Extended::fromInt64(100'000'000'000'000'000);    // 10^17
    const Extended high = Extended::fromInt64(1'000'000'000'000'000'000); // 10^18
    int e = decimalExponentEstimate(b);
    Extended n = ScaleByPowerOfTen(magnitude, kDigits - e).roundToInteger();
    if (n >= high) {
        n = (n / ten).roundToInteger();
        ++e;
    } else if (n < low) {
        n = n * ten;
        --e;
    }
    return {n.toUint64(), e};
}

} // namespace

std::string NumberToText(Extended v, char separator) {
    assert(!v.isInf());
    if (v.isZero())
        return "0";

    // The exponent is read from the value's own bits, which came in memory, rather than
    // from those of its magnitude, which would have to be stored first.
    Digits d = eighteenDigits(v.abs(), v.binaryExponent());
    // Round on the sixteenth digit; fifteen nines carry into a single 1.
    uint64_t prefix = d.n / 1000;
    if (d.n / 100 % 10 >= 5) {
        ++prefix;
        if (prefix == 1'000'000'000'000'000) {
            prefix = 100'000'000'000'000;
            ++d.e;
        }
    }
    assert(prefix >= 100'000'000'000'000 && prefix < 1'000'000'000'000'000);
    // Written as sixteen digits, the first of them a zero, in four groups of four that do
    // not wait on each other.
    char sixteen[16];
    const uint32_t high = static_cast<uint32_t>(prefix / 100'000'000);
    const uint32_t low = static_cast<uint32_t>(prefix % 100'000'000);
    putFourDigits(high / 10'000, sixteen);
    putFourDigits(high % 10'000, sixteen + 4);
    putFourDigits(low / 10'000, sixteen + 8);
    putFourDigits(low % 10'000, sixteen + 12);
    const char* const digits = sixteen + 1;
    int length = kShownDigits;
    while (digits[length - 1] == '0')
        --length;

    // The text is put together in place and copied out once. The longest is scientific:
    // sign, 15 digits, separator, "E", sign and the four exponent digits of the extended
    // range.
    char text[32];
    char* out = text;
    auto put = [&out](const char* from, int count) { out = std::copy_n(from, count, out); };
    if (v.isNegative())
        *out++ = '-';
    const int e = d.e;
    if (e > kShownDigits || e < -3) {
        *out++ = digits[0];
        if (length > 1) {
            *out++ = separator;
            put(digits + 1, length - 1);
        }
        *out++ = 'E';
        out = std::to_chars(out, std::end(text), e - 1).ptr;
    } else if (e >= 1) {
        if (length <= e) {
            put(digits, length);
            out = std::fill_n(out, e - length, '0');
        } else {
            put(digits, e);
            *out++ = separator;
            put(digits + e, length - e);
        }
    } else {
        *out++ = '0';
        *out++ = separator;
        out = std::fill_n(out, -e, '0');
        put(digits, length);
    }
    return std::string(text, out);
}
