#include "InterpolateFields.h"

#include "Extended.h"
#include "Failures.h"
#include "NumberToText.h"
#include "TextToNumber.h"

#include <cmath>

namespace {

// Nearest double; a magnitude of 2^1024 - 2^970 or more does not fit.
Extended roundToDouble(Extended v) {
    const double d = v.toDouble();
    if (std::isinf(d))
        throw EOverflow();
    return Extended::fromDouble(d);
}

Extended readField(std::string_view text, char separator) {
    const std::optional<Extended> value = TextToNumber(text, separator);
    if (!value)
        throw EConvertError(std::string(text));
    return roundToDouble(*value);
}

} // namespace

std::string InterpolateFields(std::string_view x1Text, std::string_view xText,
                              std::string_view x2Text, std::string_view y1Text,
                              std::string_view y2Text, char decimalSeparator) {
    const Extended x1 = readField(x1Text, decimalSeparator);
    const Extended x = readField(xText, decimalSeparator);
    const Extended x2 = readField(x2Text, decimalSeparator);
    const Extended y1 = readField(y1Text, decimalSeparator);
    const Extended y2 = readField(y2Text, decimalSeparator);

    const Extended dy = y2 - y1;
    const Extended dx = x2 - x1;
    if (dx.isZero()) {
        if (dy.isZero())
            throw EInvalidOp();
        throw EZeroDivide();
    }
    const Extended q = dy / dx;
    const Extended r = x2 - x;
    const Extended p = q * r;
    const Extended y = y2 - p;
    return NumberToText(roundToDouble(y), decimalSeparator);
}
