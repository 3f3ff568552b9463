#pragma once

#include <string>
#include <string_view>

// The text as a C string literal, with every byte outside printable ASCII as an octal escape.
std::string Escaped(std::string_view text);
