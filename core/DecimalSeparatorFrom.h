#pragma once

#include <string_view>

// The decimal separator from a locale's decimal-symbol setting, read as bytes:
// a setting of exactly one byte is used as it is, anything else gives '.'.
inline char DecimalSeparatorFrom(std::string_view setting) {
    return setting.size() == 1 ? setting[0] : '.';
}
