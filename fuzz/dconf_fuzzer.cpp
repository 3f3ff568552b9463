// The reader of dconf's database files, on any bytes: it must never read past them, and what
// it finds must be a string a variant can hold.

#include "DconfString.h"
#include "GvdbFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const DconfString region = DconfStringAt(file, "/system/locale/region");
    if (region.read != DconfRead::Found && !region.text.empty())
        std::abort();
    if (region.text.find('\0') != std::string::npos)
        std::abort();
    const GvdbItem schema = GvdbRootItem(file, "org.gnome.system.locale");
    if (schema.lookup == GvdbLookup::Found &&
        (schema.value.data() < file.data() ||
         schema.value.data() + schema.value.size() > file.data() + file.size()))
        std::abort();
    return 0;
}
