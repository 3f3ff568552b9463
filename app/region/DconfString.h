#pragma once

#include <string>
#include <string_view>

// A string setting as a dconf database file holds it: the item named by the key's path
// ("/system/locale/region"), a variant of type "s".
enum class DconfRead {
    Found,     // the database sets the key to `text`
    Absent,    // the database does not set the key: the schema's default applies
    CannotTell // the file is not one this reader knows whole, or the value is not a string
};

struct DconfString {
    DconfRead read = DconfRead::CannotTell;
    std::string text;
};

DconfString DconfStringAt(std::string_view file, std::string_view path);
