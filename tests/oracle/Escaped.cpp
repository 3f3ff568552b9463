/*
 * Quotes text byte by byte so that it prints on one line.
 */
#include "Escaped.h"

#include <cstdio>

std::string Escaped(std::string_view text) {
    std::string z = "\"";
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            z += '\\';
            z += c;
        } else if (byte >= 0x20 && byte < 0x7f) {
            z += c;
        } else {
            char escape[8];
            // Always three digits, so a following digit stays separate: byte 1 then '2' gives
            // \0012.
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            z += escape;
        }
    }
    return z + "\"";
}
