#pragma once

#include "PowersOfTen.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The core's entry points in plain types, so that a program can hold two builds of the
// core side by side (the processor's extended type and the software model) without the
// two Extended types, or any other symbol of one build, meeting the other.
struct CoreEntry {
    // The value a text reads as, or nothing when the text is not a number.
    std::optional<ExtendedBits> (*textToNumber)(std::string_view text, char separator);
    // The text of a finite value.
    std::string (*numberToText)(ExtendedBits value, char separator);
    // The text of a finite value rounded to double, or nothing when it overflows a double.
    std::optional<std::string> (*doubleToText)(ExtendedBits value, char separator);
    // The request's OutcomeLine, and whether it failed.
    std::pair<std::string, bool> (*interpolate)(std::string_view x1, std::string_view x,
                                                std::string_view x2, std::string_view y1,
                                                std::string_view y2, char separator);
};

// Each build of the core defines one of these (see CMakeLists.txt).
CoreEntry NativeCoreEntry();
CoreEntry PortableCoreEntry();
