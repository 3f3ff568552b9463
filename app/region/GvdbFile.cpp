#include "GvdbFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

constexpr std::size_t kHeaderSize = 24;
constexpr std::size_t kTableHeaderSize = 8;
constexpr std::size_t kItemSize = 24;
constexpr std::uint32_t kNoParent = 0xffffffff;
// The first word of a table holds its count of filter words in its low 27 bits; the high
// five are the filter's shift, which a reader that looks at every item has no use for.
constexpr std::uint32_t kFilterWordsMask = (1u << 27) - 1;

// Every caller has checked that the four bytes lie within `bytes`.
std::uint32_t littleEndian32(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

std::uint32_t littleEndian16(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

// The bytes from `start` to `end` of the file, when both lie within it in that order.
std::optional<std::string_view> span(std::string_view file, std::uint64_t start,
                                     std::uint64_t end) {
    if (start > end || end > file.size())
        return std::nullopt;
    return file.substr(start, end - start);
}

enum class NameMatch { Yes, No, Malformed };

class Table {
  public:
    Table(std::string_view file, std::string_view items) : file_(file), items_(items) {}

    std::size_t count() const { return items_.size() / kItemSize; }

    // Whether item `index` is named `name`, walked from the item up through its parents, each
    // fragment taken off the end of the name. A chain longer than the table's items loops.
    NameMatch named(std::size_t index, std::string_view name) const {
        for (std::size_t steps = 0; steps <= count(); ++steps) {
            const std::string_view item = items_.substr(index * kItemSize, kItemSize);
            const std::uint32_t start = littleEndian32(item, 8);
            const std::optional<std::string_view> fragment =
                span(file_, start, std::uint64_t{start} + littleEndian16(item, 12));
            if (!fragment)
                return NameMatch::Malformed;
            if (name.size() < fragment->size() ||
                name.substr(name.size() - fragment->size()) != *fragment)
                return NameMatch::No;
            name.remove_suffix(fragment->size());
            const std::uint32_t parent = littleEndian32(item, 4);
            if (parent == kNoParent)
                return name.empty() ? NameMatch::Yes : NameMatch::No;
            if (parent >= count())
                return NameMatch::Malformed;
            index = parent;
        }
        return NameMatch::Malformed;
    }

    GvdbItem item(std::size_t index) const {
        const std::string_view item = items_.substr(index * kItemSize, kItemSize);
        const std::optional<std::string_view> value =
            span(file_, littleEndian32(item, 16), littleEndian32(item, 20));
        if (!value)
            return {};
        return {GvdbLookup::Found, item[14], *value};
    }

  private:
    std::string_view file_;
    std::string_view items_;
};

} // namespace

GvdbItem GvdbRootItem(std::string_view file, std::string_view name) {
    if (file.size() < kHeaderSize || file.substr(0, 8) != "GVariant" ||
        littleEndian32(file, 8) != 0 || littleEndian32(file, 12) != 0)
        return {};
    const std::optional<std::string_view> table =
        span(file, littleEndian32(file, 16), littleEndian32(file, 20));
    if (!table || table->size() < kTableHeaderSize)
        return {};
    // The filter and the buckets only speed up a lookup; every item is looked at instead.
    const std::uint64_t words =
        std::uint64_t{littleEndian32(*table, 0) & kFilterWordsMask} + littleEndian32(*table, 4);
    const std::uint64_t itemsStart = kTableHeaderSize + 4 * words;
    if (itemsStart > table->size() || (table->size() - itemsStart) % kItemSize != 0)
        return {};
    const Table items(file, table->substr(itemsStart));

    std::optional<std::size_t> found;
    for (std::size_t index = 0; index < items.count(); ++index) {
        switch (items.named(index, name)) {
        case NameMatch::Yes:
            // Two items of one name: which one a lookup would find cannot be told.
            if (found)
                return {};
            found = index;
            break;
        case NameMatch::No:
            break;
        case NameMatch::Malformed:
            return {};
        }
    }
    if (!found)
        return {GvdbLookup::Absent, 0, {}};
    return items.item(*found);
}
