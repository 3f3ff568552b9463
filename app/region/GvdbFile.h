#pragma once

#include <string_view>

// The hash-table file that dconf keeps its databases in, and GLib its compiled settings
// schemas: a header ("GVariant", a version, options, the root table's place), then tables of
// items, each a fragment of a name, its parent item, a type and the place of its value. An
// item's name is its parents' fragments and its own, joined: dconf's "/system/locale/region"
// is "/", "system/", "locale/" and "region".
//
// The file comes from outside the program and may hold anything: every place in it is checked
// against its size, and a file that does not hold together reads as malformed, never past its
// end. Only the layout this reader knows is read: a file of another version or byte order, or
// with options set, is malformed too.

enum class GvdbLookup { Found, Absent, Malformed };

struct GvdbItem {
    GvdbLookup lookup = GvdbLookup::Malformed;
    char type = 0;          // 'v' a serialized variant, 'H' a table, 'L' a list of names
    std::string_view value; // the bytes the item's value takes, within the file
};

// The root table's item named `name` in the file's bytes.
GvdbItem GvdbRootItem(std::string_view file, std::string_view name);
