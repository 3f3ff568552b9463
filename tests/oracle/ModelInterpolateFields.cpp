#include "ModelInterpolateFields.h"

#include "ModelExtended.h"
#include "ModelNumberToText.h"
#include "ModelTextToNumber.h"

#include <optional>
#include <string>

namespace {

// A value rounded to double, thrown out as EOverflow when it is too large for one.
ModelExtended roundedToDouble(const ModelExtended& a) {
    ModelDouble d = RoundToDouble(a);
    if (d.overflow)
        throw EOverflow();
    return ModelExtended::fromDouble(d.value);
}

ModelExtended field(std::string_view text, char separator) {
    std::optional<ModelExtended> value = ModelTextToNumber(text, separator);
    if (!value)
        throw NotANumber{text};
    return roundedToDouble(*value);
}

} // namespace

// Worked as the request is described, each failure raised where it arises; the outcome is
// what was raised.
InterpolationOutcome ModelInterpolateFields(std::string_view x1Text, std::string_view xText,
                                            std::string_view x2Text, std::string_view y1Text,
                                            std::string_view y2Text, char separator) {
    try {
        ModelExtended x1 = field(x1Text, separator);
        ModelExtended x = field(xText, separator);
        ModelExtended x2 = field(x2Text, separator);
        ModelExtended y1 = field(y1Text, separator);
        ModelExtended y2 = field(y2Text, separator);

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
        return ModelNumberToText(roundedToDouble(y), separator);
    } catch (const NotANumber& failure) {
        return failure;
    } catch (const EOverflow& failure) {
        return failure;
    }
}
