#include "DconfString.h"

#include "GvdbFile.h"

namespace {

// Whether `text` is well-formed UTF-8, as every string of a variant is: no overlong form, no
// surrogate, nothing past U+10FFFF.
bool wellFormedUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length;
        unsigned char low = 0x80, high = 0xbf; // the range of the second byte
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            low = lead == 0xe0 ? 0xa0 : 0x80;
            high = lead == 0xed ? 0x9f : 0xbf;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            low = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf;
        } else {
            return false;
        }
        if (text.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xbf))
                return false;
        }
        i += length;
    }
    return true;
}

} // namespace

DconfString DconfStringAt(std::string_view file, std::string_view path) {
    const GvdbItem item = GvdbRootItem(file, path);
    if (item.lookup == GvdbLookup::Absent)
        return {DconfRead::Absent, {}};
    if (item.lookup != GvdbLookup::Found || item.type != 'v')
        return {};
    // A variant is its child's bytes, a zero, then the child's type, which holds no zero; a
    // string's bytes end in a zero of their own and hold no other.
    const std::string_view variant = item.value;
    const std::size_t separator = variant.rfind('\0');
    if (separator == std::string_view::npos || variant.substr(separator + 1) != "s")
        return {};
    const std::string_view child = variant.substr(0, separator);
    if (child.empty() || child.find('\0') != child.size() - 1)
        return {};
    const std::string_view text = child.substr(0, child.size() - 1);
    if (!wellFormedUtf8(text))
        return {};
    return {DconfRead::Found, std::string(text)};
}
