/*
 * Reads a decimal text in two stages: the first checks the whole shape and collects the digits,
 * fraction length and exponent, the second accumulates the digits into an extended number and
 * scales it by a single power of ten. A wrong shape or an infinite intermediate value gives no
 * result.
 */
#include "ModelTextToNumber.h"

#include "ModelScaling.h"

#include <cstdint>
#include <string>

namespace {

constexpr long kExponentDigitLimit = 500;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The pieces of a text that has the shape of a number.
struct NumberShape {
    bool negative = false;
    std::string digits; // before and after the separator, in order
    int64_t fractionDigits = 0;
    int64_t exponent = 0;
};

std::optional<NumberShape> readShape(std::string_view text, char separator) {
    NumberShape shape;
    size_t i = 0;
    auto at = [&](char c) { return i < text.size() && text[i] == c; };
    auto atDigit = [&] { return i < text.size() && isDigit(text[i]); };

    while (at(' '))
        ++i;
    if (at('+') || at('-'))
        shape.negative = text[i++] == '-';
    bool mantissa = false;
    for (; atDigit(); ++i, mantissa = true)
        shape.digits += text[i];
    if (at(separator)) {
        ++i;
        // A separator alone counts as a mantissa, so "," has no digits and reads as zero, while
        // "E5" is refused.
        mantissa = true;
        for (; atDigit(); ++i, ++shape.fractionDigits)
            shape.digits += text[i];
    }
    if (!mantissa)
        return std::nullopt;
    if (at('E') || at('e')) {
        ++i;
        bool negativeExponent = false;
        if (at('+') || at('-'))
            negativeExponent = text[i++] == '-';
        // Digits are taken only while the exponent so far is below the limit; a digit left
        // over then fails the end-of-text check below.
        long exponent = 0;
        // 499 still takes a digit, up to 4999, but 500 takes none, so "1E5000" is refused and the
        // scaling stays below its limit of 5120.
        for (; atDigit() && exponent < kExponentDigitLimit; ++i)
            exponent = exponent * 10 + (text[i] - '0');
        shape.exponent = negativeExponent ? -exponent : exponent;
    }
    while (at(' '))
        ++i;
    if (i != text.size())
        return std::nullopt;
    return shape;
}

} // namespace

std::optional<ModelExtended> ModelTextToNumber(std::string_view text, char separator) {
    std::optional<NumberShape> shape = readShape(text, separator);
    if (!shape)
        return std::nullopt;
    static const ModelExtended ten(10);
    // The flag has to outlive z: an infinite digit integer scaled by 10^-5120 or less comes back
    // as plain zero.
    bool overflowed = false;
    ModelExtended z;
    for (char digit : shape->digits) {
        z = z * ten + ModelExtended(static_cast<unsigned long>(digit - '0'));
        overflowed = overflowed || z.isInf();
    }
    z = ModelScaleByPowerOfTen(z, shape->exponent - shape->fractionDigits);
    overflowed = overflowed || z.isInf();
    if (shape->negative)
        z = -z;
    if (overflowed)
        return std::nullopt;
    return z;
}
