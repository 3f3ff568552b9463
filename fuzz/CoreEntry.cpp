// Compiled once into each build of the core, naming its entry function by CORE_ENTRY.

#include "CoreEntry.h"

#include "Extended.h"
#include "InterpolateFields.h"
#include "NumberToText.h"
#include "TextToNumber.h"

namespace {

ExtendedBits bitsOf(Extended v) {
    return {v.sig(), v.signExp()};
}

// The encoding must be canonical, which fromBits asserts: integer bit set exactly when the
// exponent field is not zero.
Extended valueOf(ExtendedBits bits) {
    return Extended::fromBits(bits.sig, bits.signExp);
}

std::optional<ExtendedBits> textToNumber(std::string_view text, char separator) {
    const std::optional<Extended> value = TextToNumber(text, separator);
    if (!value)
        return std::nullopt;
    return bitsOf(*value);
}

std::string numberToText(ExtendedBits value, char separator) {
    return NumberToText(valueOf(value), separator);
}

// Narrowing rounds to the nearest double and widening back is exact, so the text shows the
// double's value. A finite input of 2^1024 - 2^970 or more becomes infinite and gives nothing,
// since NumberToText asserts against infinities.
std::optional<std::string> doubleToText(ExtendedBits value, char separator) {
    const Extended rounded = Extended::fromDouble(valueOf(value).toDouble());
    if (rounded.isInf())
        return std::nullopt;
    return NumberToText(rounded, separator);
}

std::pair<std::string, bool> interpolate(std::string_view x1, std::string_view x,
                                         std::string_view x2, std::string_view y1,
                                         std::string_view y2, char separator) {
    InterpolationOutcome outcome = InterpolateFieldsOutcome(x1, x, x2, y1, y2, separator);
    // Taken before the outcome is moved from; an alternative other than the string counts as
    // failure.
    const bool failed = !std::holds_alternative<std::string>(outcome);
    return {OutcomeLine(std::move(outcome)), failed};
}

} // namespace

// The functions above have internal linkage, so callers reach them through the returned entry.
__attribute__((visibility("default"))) CoreEntry CORE_ENTRY() {
    return {textToNumber, numberToText, doubleToText, interpolate};
}
