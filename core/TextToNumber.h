#pragma once

#include "Extended.h"

#include <optional>
#include <string_view>

// Reads a number: spaces, an optional sign, digits with at most one decimal separator
// (at least one digit or the separator), an optional exponent ("E" or "e", an optional
// sign, digits), spaces, and nothing else. The value is built in extended precision;
// a text whose value leaves the extended range at any step is not a number, while one
// that underflows reads as a subnormal or zero. Gives nothing when the text is not a number.
std::optional<Extended> TextToNumber(std::string_view text, char separator);
