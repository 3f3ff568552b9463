#include "ModelInterpolateFields.h"

#include "ModelExtended.h"
#include "ModelNumberToText.h"
#include "ModelTextToNumber.h"

#include <optional>
#include <string>

namespace {

// A field read and rounded to double, or the failure that ends the request.
std::variant<ModelExtended, EConvertError, EOverflow> field(std::string_view text, char separator) {
    std::optional<ModelExtended> value = ModelTextToNumber(text, separator);
    if (!value)
        return EConvertError(std::string(text));
    ModelDouble d = roundToDouble(*value);
    if (d.overflow)
        return EOverflow();
    return ModelExtended::fromDouble(d.value);
}

} // namespace

InterpolationOutcome ModelInterpolateFields(std::string_view x1Text, std::string_view xText,
                                            std::string_view x2Text, std::string_view y1Text,
                                            std::string_view y2Text, char separator) {
    const std::string_view texts[] = {x1Text, xText, x2Text, y1Text, y2Text};
    ModelExtended values[std::size(texts)];
    for (size_t i = 0; i < std::size(texts); ++i) {
        auto read = field(texts[i], separator);
        if (auto* failure = std::get_if<EConvertError>(&read))
            return *failure;
        if (auto* failure = std::get_if<EOverflow>(&read))
            return *failure;
        values[i] = std::get<ModelExtended>(read);
    }
    const auto& [x1, x, x2, y1, y2] = values;

    ModelExtended dy = y2 - y1;
    ModelExtended dx = x2 - x1;
    if (dx.isZero()) {
        if (dy.isZero())
            return EInvalidOp();
        return EZeroDivide();
    }
    ModelExtended q = dy / dx;
    ModelExtended r = x2 - x;
    ModelExtended p = q * r;
    ModelExtended y = y2 - p;
    ModelDouble rounded = roundToDouble(y);
    if (rounded.overflow)
        return EOverflow();
    return ModelNumberToText(ModelExtended::fromDouble(rounded.value), separator);
}
