#include "ModelInterpolateFields.h"

#include "ModelExtended.h"
#include "ModelNumberToText.h"
#include "ModelTextToNumber.h"

#include <optional>

namespace {

struct Failure {
    RequestOutcome outcome;
};

RequestOutcome Failed(const char* failureClass, std::string message) {
    return {failureClass, std::move(message)};
}

// A double as an extended value, or the failure that ends the request.
ModelExtended RoundedToDouble(const ModelExtended& a) {
    ModelDouble d = RoundToDouble(a);
    if (d.overflow)
        throw Failure{Failed("EOverflow", "Floating point overflow")};
    return ModelExtended::FromDouble(d.value);
}

ModelExtended Field(std::string_view text, char separator) {
    std::optional<ModelExtended> value = ModelTextToNumber(text, separator);
    if (!value)
        throw Failure{Failed("EConvertError",
                             "'" + std::string(text) + "' is not a valid floating point value")};
    return RoundedToDouble(*value);
}

} // namespace

RequestOutcome ModelInterpolateFields(std::string_view x1Text, std::string_view xText,
                                      std::string_view x2Text, std::string_view y1Text,
                                      std::string_view y2Text, char separator) {
    try {
        ModelExtended x1 = Field(x1Text, separator);
        ModelExtended x = Field(xText, separator);
        ModelExtended x2 = Field(x2Text, separator);
        ModelExtended y1 = Field(y1Text, separator);
        ModelExtended y2 = Field(y2Text, separator);

        ModelExtended dy = y2 - y1;
        ModelExtended dx = x2 - x1;
        if (dx.IsZero())
            return dy.IsZero() ? Failed("EInvalidOp", "Invalid floating point operation")
                               : Failed("EZeroDivide", "Floating point division by zero");
        ModelExtended q = dy / dx;
        ModelExtended r = x2 - x;
        ModelExtended p = q * r;
        ModelExtended y = y2 - p;
        return {"", ModelNumberToText(RoundedToDouble(y), separator)};
    } catch (const Failure& failure) {
        return failure.outcome;
    }
}
