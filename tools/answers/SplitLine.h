#pragma once

#include <array>
#include <cstddef>
#include <string_view>

constexpr int kFieldCount = 5;

// The texts of X1, X, X2, Y1 and Y2.
using FieldTexts = std::array<std::string_view, kFieldCount>;

// The TAB-separated fields of one input line: the first five are kept, the rest only
// counted, so that a line of a hundred million TABs costs no memory beyond its own bytes.
// A CR ending the line is not part of its last field.
struct LineFields {
    FieldTexts first;
    size_t count = 0;
};

// Splits the line that starts at `line` and ends at the next LF or at `end`; gives where it
// ends (its LF, or `end`).
const char* SplitLine(const char* line, const char* end, LineFields& fields);
