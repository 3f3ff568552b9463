#include "InterpolateFields.h"

#include "Extended.h"
#include "NumberToText.h"
#include "TextToNumber.h"

#include <cmath>
#include <optional>
#include <type_traits>

namespace {

// Nearest double; nothing when the magnitude is 2^1024 - 2^970 or more.
std::optional<Extended> roundToDouble(Extended v) {
    const double d = v.toDouble();
    if (std::isinf(d))
        return std::nullopt;
    return Extended::fromDouble(d);
}

} // namespace

InterpolationOutcome InterpolateFieldsOutcome(std::string_view x1Text, std::string_view xText,
                                              std::string_view x2Text, std::string_view y1Text,
                                              std::string_view y2Text, char decimalSeparator) {
    const std::string_view texts[] = {x1Text, xText, x2Text, y1Text, y2Text};
    Extended values[std::size(texts)];
    for (size_t i = 0; i < std::size(texts); ++i) {
        const std::optional<Extended> value = TextToNumber(texts[i], decimalSeparator);
        if (!value)
            return EConvertError(texts[i]);
        const std::optional<Extended> rounded = roundToDouble(*value);
        if (!rounded)
            return EOverflow();
        values[i] = *rounded;
    }
    const auto [x1, x, x2, y1, y2] = values;

    const Extended dy = y2 - y1;
    const Extended dx = x2 - x1;
    if (dx.isZero()) {
        if (dy.isZero())
            return EInvalidOp();
        return EZeroDivide();
    }
    const Extended q = dy / dx;
    const Extended r = x2 - x;
    const Extended p = q * r;
    const Extended y = y2 - p;
    const std::optional<Extended> rounded = roundToDouble(y);
    if (!rounded)
        return EOverflow();
    return NumberToText(*rounded, decimalSeparator);
}

std::string InterpolateFields(std::string_view x1Text, std::string_view xText,
                              std::string_view x2Text, std::string_view y1Text,
                              std::string_view y2Text, char decimalSeparator) {
    // The request stops at its first failure, which is thrown here as it came back.
    return std::visit(
        [](auto&& result) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(result)>, std::string>)
                return std::move(result);
            else
                throw std::move(result);
        },
        InterpolateFieldsOutcome(x1Text, xText, x2Text, y1Text, y2Text, decimalSeparator));
}

std::string OutcomeLine(InterpolationOutcome outcome) {
    return std::visit(
        [](auto&& result) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(result)>, std::string>)
                return std::move(result);
            else
                return FailureLine(result);
        },
        std::move(outcome));
}
