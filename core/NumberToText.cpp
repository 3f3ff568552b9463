#include "NumberToText.h"

#include "PowersOfTen.h"

#include <cassert>
#include <cstdint>

namespace {

constexpr int kDigits = 18;
constexpr int kShownDigits = 15;

// floor(b * log10(2)) + 1, with log10(2) as 19728 / 65536 in 16-bit fixed point.
int decimalExponentEstimate(int b) {
    const int64_t scaled = int64_t{b} * 19728;
    const int64_t floorQuotient = scaled >= 0 ? scaled / 65536 : -((-scaled + 65535) / 65536);
    return static_cast<int>(floorQuotient) + 1;
}

// The 18 decimal digits N of |v| and its exponent E, |v| ~ 0.N x 10^E.
struct Digits {
    uint64_t n;
    int e;
};

Digits eighteenDigits(Extended magnitude) {
    const Extended ten = Extended::fromInt64(10);
    const Extended low = Extended::fromInt64(100'000'000'000'000'000);    // 10^17
    const Extended high = Extended::fromInt64(1'000'000'000'000'000'000); // 10^18
    int e = decimalExponentEstimate(magnitude.binaryExponent());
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

    Digits d = eighteenDigits(v.abs());
    // Round on the sixteenth digit; fifteen nines carry into a single 1.
    uint64_t prefix = d.n / 1000;
    if (d.n / 100 % 10 >= 5) {
        ++prefix;
        if (prefix == 1'000'000'000'000'000) {
            prefix = 100'000'000'000'000;
            ++d.e;
        }
    }
    std::string digits = std::to_string(prefix);
    assert(digits.size() == kShownDigits);
    digits.erase(digits.find_last_not_of('0') + 1);

    std::string text = v.isNegative() ? "-" : "";
    const int e = d.e;
    const int length = static_cast<int>(digits.size());
    if (e > kShownDigits || e < -3) {
        text += digits[0];
        if (length > 1) {
            text += separator;
            text.append(digits, 1);
        }
        text += 'E';
        text += std::to_string(e - 1);
    } else if (e >= 1) {
        if (length <= e) {
            text += digits;
            text.append(e - length, '0');
        } else {
            text.append(digits, 0, e);
            text += separator;
            text.append(digits, e);
        }
    } else {
        text += '0';
        text += separator;
        text.append(-e, '0');
        text += digits;
    }
    return text;
}
