#include "CgroupMemoryLimit.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string_view>

namespace {

// Where the kernel's cgroup file systems are mounted on Debian and most systems: v2 alone
// at the top, or beside the v1 controllers in "unified".
constexpr std::string_view kMounts = "/sys/fs/cgroup";
constexpr std::string_view kUnifiedMounts[] = {"", "/unified"};
constexpr std::string_view kMemoryControllerMount = "/memory";

// The number in the file, or UINT64_MAX for none: "max", unreadable, missing.
uint64_t limitIn(const std::string& path) {
    std::ifstream file(path);
    std::string text;
    if (!(file >> text))
        return UINT64_MAX;
    uint64_t limit;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), limit);
    return error == std::errc() && end == text.data() + text.size() ? limit : UINT64_MAX;
}

// The least of the files named in the group at `path` under `mount` and in every group
// above it, up to the mount's top.
uint64_t leastUpwards(const std::string& mount, std::string path,
                      std::initializer_list<std::string_view> files) {
    uint64_t least = UINT64_MAX;
    for (;;) {
        for (const std::string_view file : files)
            least = std::min(least, limitIn(mount + path + "/" + std::string(file)));
        if (path.empty())
            return least;
        const size_t parent = path.rfind('/');
        path.erase(parent == std::string::npos ? 0 : parent);
    }
}

bool namesMemoryController(std::string_view controllers) {
    while (!controllers.empty()) {
        const size_t comma = std::min(controllers.find(','), controllers.size());
        if (controllers.substr(0, comma) == "memory")
            return true;
        controllers.remove_prefix(std::min(comma + 1, controllers.size()));
    }
    return false;
}

} // namespace

uint64_t CgroupMemoryLimit(const std::string& root) {
    std::ifstream groups(root + "/proc/self/cgroup");
    const std::string mounts = root + std::string(kMounts);
    uint64_t least = UINT64_MAX;
    // Each line: the hierarchy's number, its controllers (none for v2), the group's path.
    for (std::string line; std::getline(groups, line);) {
        const size_t first = line.find(':');
        const size_t second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        const std::string_view controllers =
            std::string_view(line).substr(first + 1, second - first - 1);
        std::string path = line.substr(second + 1);
        // The top group is "/", which the walk upwards reaches as "".
        while (!path.empty() && path.back() == '/')
            path.pop_back();
        if (path.find("/..") != std::string::npos)
            continue;
        if (line.compare(0, first, "0") == 0 && controllers.empty()) {
            for (const std::string_view unified : kUnifiedMounts)
                least = std::min(least, leastUpwards(mounts + std::string(unified), path,
                                                     {"memory.max", "memory.high"}));
        } else if (namesMemoryController(controllers)) {
            least = std::min(least, leastUpwards(mounts + std::string(kMemoryControllerMount), path,
                                                 {"memory.limit_in_bytes"}));
        }
    }
    return least;
}
