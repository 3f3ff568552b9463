#pragma once

#include "ModelExtended.h"

#include <optional>
#include <string_view>

// The value of a text read as a number with the given decimal separator, or nothing when the
// text is not a number (including when any step of forming the value overflows the extended
// range).
std::optional<ModelExtended> ModelTextToNumber(std::string_view text, char separator);
