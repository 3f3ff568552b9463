#include "GvdbFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

constexpr std::size_t kHeaderSize = 24;
constexpr std::size_t kTableHeaderSize = 8;
constexpr std::size_t kItemSize = 24;
constexpr std::uint32_t kNoParent = 0xffffffff;
// Far deeper than any settings path; a deeper chain of parents is taken for a damaged file,
// so that matching one name stays a few steps an item.
constexpr std::size_t kMostDepth = 256;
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

// The root table's items, each a fragment of a name, its parent's index and the place of
// its value, all within the file.
class Table {
  public:
    Table(std::string_view file, std::string_view items) : file_(file), items_(items) {}

    std::size_t count() const { return items_.size() / kItemSize; }

    // Whether every item's fragment and value lie within the file and its parents end, within
    // kMostDepth, at an item without one: a walk that visits each item once.
    bool wellFormed() const {
        constexpr std::uint16_t kUnseen = 0, kOnPath = 0xffff;
        std::vector<std::uint16_t> depths(count(), kUnseen); // an item without parent is 1
        std::vector<std::size_t> path;
        for (std::size_t first = 0; first < count(); ++first) {
            std::size_t index = first;
            std::size_t above = 0; // the depth of the item above the path
            while (depths[index] == kUnseen) {
                if (!fragment(index) || !value(index))
                    return false;
                depths[index] = kOnPath;
                path.push_back(index);
                const std::uint32_t up = parent(index);
                if (up == kNoParent)
                    break;
                if (up >= count() || depths[up] == kOnPath)
                    return false; // past the table, or a loop
                if (depths[up] != kUnseen)
                    above = depths[up];
                index = up;
            }
            for (auto walked = path.rbegin(); walked != path.rend(); ++walked) {
                if (++above > kMostDepth)
                    return false;
                depths[*walked] = static_cast<std::uint16_t>(above);
            }
            path.clear();
        }
        return true;
    }

    // Whether item `index` of a well-formed table is named `name`: walked from the item up
    // through its parents, each fragment taken off the end of the name.
    bool named(std::size_t index, std::string_view name) const {
        for (;;) {
            const std::string_view own = *fragment(index);
            if (name.size() < own.size() || name.substr(name.size() - own.size()) != own)
                return false;
            name.remove_suffix(own.size());
            if (parent(index) == kNoParent)
                return name.empty();
            index = parent(index);
        }
    }

    GvdbItem item(std::size_t index) const {
        return {GvdbLookup::Found, entry(index)[14], *value(index)};
    }

  private:
    std::string_view entry(std::size_t index) const {
        return items_.substr(index * kItemSize, kItemSize);
    }
    std::uint32_t parent(std::size_t index) const { return littleEndian32(entry(index), 4); }
    std::optional<std::string_view> fragment(std::size_t index) const {
        const std::uint32_t start = littleEndian32(entry(index), 8);
        return span(file_, start, std::uint64_t{start} + littleEndian16(entry(index), 12));
    }
    std::optional<std::string_view> value(std::size_t index) const {
        return span(file_, littleEndian32(entry(index), 16), littleEndian32(entry(index), 20));
    }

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
    if (!items.wellFormed())
        return {};

    std::optional<std::size_t> found;
    for (std::size_t index = 0; index < items.count(); ++index) {
        if (!items.named(index, name))
            continue;
        // Two items of one name: which one a lookup would find cannot be told.
        if (found)
            return {};
        found = index;
    }
    if (!found)
        return {GvdbLookup::Absent, 0, {}};
    return items.item(*found);
}
