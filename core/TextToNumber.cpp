#include "TextToNumber.h"

#include "PowersOfTen.h"

#include <cstdint>

namespace {

// Exponent digits are taken only while the exponent read so far is below this;
// a digit left over then makes the text invalid.
constexpr int kExponentDigitLimit = 500;

// While the digits' integer is at most this, one more step of multiplying by ten and adding
// a digit stays below 2^64: (2^64 - 1 - 9) / 10.
constexpr uint64_t kExactLimit = (UINT64_MAX - 9) / 10;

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

    // The digits' integer is built in 64 bits while it stays below 2^64: every integer up to
    // there is exact in the extended format as well, so each step of multiplying by ten and
    // adding a digit gives the integer itself, and the integer is the value those steps
    // give, at a fraction of their cost. From there on each step is an extended operation,
    // rounded.
    uint64_t exactValue = 0;
    bool exact = true;
    Extended value;
    auto takeDigits = [&] {
        const size_t start = i;
        for (; i < end && isDigit(text[i]); ++i) {
            const int digit = text[i] - '0';
            if (exact && exactValue <= kExactLimit) {
                exactValue = exactValue * 10 + digit;
                continue;
            }
            if (exact) {
                value = Extended::fromUint64(exactValue);
                exact = false;
            }
            value = value.mulTenAdd(digit);
            // An infinity stays one through every later step, and makes the text no number
            // whatever follows: a field of many megabytes of digits is not read to its end.
            if (value.isInf())
                return std::optional<size_t>();
        }
        return std::optional<size_t>(i - start);
    };
    const std::optional<size_t> integerDigits = takeDigits();
    if (!integerDigits)
        return std::nullopt;
    bool tookMantissa = *integerDigits != 0;
    int64_t fractionDigits = 0;
    if (i < end && text[i] == separator) {
        ++i;
        tookMantissa = true;
        const std::optional<size_t> digits = takeDigits();
        if (!digits)
            return std::nullopt;
        fractionDigits = static_cast<int64_t>(*digits);
    }
    if (!tookMantissa)
        return std::nullopt;
    if (exact)
        value = Extended::fromUint64(exactValue);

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
    if (i != end)
        return std::nullopt;

    value = ScaleByPowerOfTen(value, exponent - fractionDigits);
    if (value.isInf())
        return std::nullopt;
    return negative ? -value : value;
}
