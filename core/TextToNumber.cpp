#include "TextToNumber.h"

#include "PowersOfTen.h"

#include <cstdint>

namespace {

// Exponent digits are taken only while the exponent read so far is below this;
// a digit left over then makes the text invalid.
constexpr int kExponentDigitLimit = 500;

// Integers below this are exact in an int64 and in the extended format's 64-bit significand.
constexpr int64_t kExactLimit = 1'000'000'000'000'000'000;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<Extended> TextToNumber(std::string_view text, char separator) {
    size_t i = 0;
    const size_t end = text.size();
    auto skipSpaces = [&] {
        while (i < end && text[i] == ' ')
            ++i;
    };

    skipSpaces();
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    // The digits' integer is built in an int64 while it stays below 10^18: up to there
    // every step of multiplying by ten and adding a digit is exact in the extended format
    // as well, so the integer is the value those steps give, at a fraction of their cost.
    // From there on each step is an extended operation, rounded.
    int64_t exactValue = 0;
    bool exact = true;
    Extended value;
    bool overflowed = false;
    bool tookMantissa = false;
    int64_t fractionDigits = 0;
    auto takeDigits = [&](bool fraction) {
        for (; i < end && isDigit(text[i]); ++i) {
            const int digit = text[i] - '0';
            if (exact && exactValue < kExactLimit / 10) {
                exactValue = exactValue * 10 + digit;
            } else {
                if (exact) {
                    value = Extended::fromInt64(exactValue);
                    exact = false;
                }
                value = value.mulTenAdd(digit);
                overflowed = overflowed || value.isInf();
            }
            fractionDigits += fraction;
            tookMantissa = true;
        }
    };
    takeDigits(false);
    if (i < end && text[i] == separator) {
        ++i;
        tookMantissa = true;
        takeDigits(true);
    }
    if (!tookMantissa)
        return std::nullopt;
    if (exact)
        value = Extended::fromInt64(exactValue);

    int exponent = 0;
    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < end && (text[i] == '+' || text[i] == '-'))
            exponentNegative = text[i++] == '-';
        for (; i < end && isDigit(text[i]) && exponent < kExponentDigitLimit; ++i)
            exponent = exponent * 10 + (text[i] - '0');
        if (exponentNegative)
            exponent = -exponent;
    }

    skipSpaces();
    if (i != end || overflowed)
        return std::nullopt;

    value = ScaleByPowerOfTen(value, exponent - fractionDigits);
    if (value.isInf())
        return std::nullopt;
    return negative ? -value : value;
}
