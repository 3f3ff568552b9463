/*
 * Builds small imitations of a cgroup tree under a scratch root and checks that CgroupMemoryLimit,
 * given that root as a prefix, returns the expected number of bytes. One table drives the main
 * test: each row is written out as proc/self/cgroup plus limit files below sys/fs/cgroup, then
 * read back through the function. A row gets a fresh folder, so no file of one row can affect the
 * next. The second test covers a root that does not exist. In both, UINT64_MAX means that no limit
 * was found.
 */
#include "CgroupMemoryLimit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A tree of the kernel's shape: /proc/self/cgroup and the files under /sys/fs/cgroup.
// A file whose text is empty stands for one that cannot be read: it is made a folder.
struct Tree {
    const char* name;
    // The text of proc/self/cgroup. An empty one is written as a lone newline, so the file stays
    // readable.
    std::string groups;
    // Paths relative to sys/fs/cgroup, each with its text.
    std::vector<std::pair<std::string, std::string>> files;
    uint64_t limit;
};

// In the nested v1 row the group's own limit and the top one are huge, so the parent's 16777216
// wins; the 1000 under cpu must be ignored, as it lies outside the memory controller's folder.
const Tree kTrees[] = {
    {"v2 alone, the group's own memory.max",
     "0::/box\n",
     {{"box/memory.max", "16777216\n"}, {"box/memory.high", "max\n"}},
     16777216},
    {"v2, memory.high below memory.max",
     "0::/box\n",
     {{"box/memory.max", "33554432\n"}, {"box/memory.high", "8388608\n"}},
     8388608},
    {"v2, a parent's limit below the group's",
     "0::/a/b/c\n",
     {{"a/b/c/memory.max", "max\n"},
      {"a/b/memory.max", "50000000\n"},
      {"a/memory.max", "90000000\n"}},
     50000000},
    {"v2, \"max\" everywhere",
     "0::/a/b\n",
     {{"a/b/memory.max", "max\n"}, {"a/memory.max", "max\n"}, {"a/memory.high", "max\n"}},
     UINT64_MAX},
    {"v2 beside v1 in unified",
     "0::/job\n1:cpu:/\n",
     {{"unified/job/memory.max", "12345678\n"}},
     12345678},
    {"v2 in a namespace, the group at the top", "0::/\n", {{"memory.max", "20971520\n"}}, 20971520},
    {"v1 memory controller, nested",
     "5:pids:/p\n4:memory:/x/y\n1:cpu:/x/y\n",
     {{"memory/x/y/memory.limit_in_bytes", "9223372036854771712\n"},
      {"memory/x/memory.limit_in_bytes", "16777216\n"},
      {"memory/memory.limit_in_bytes", "9223372036854771712\n"},
      {"cpu/x/y/memory.limit_in_bytes", "1000\n"}},
     16777216},
    {"v1, memory among other controllers",
     "3:cpuacct,memory:/x\n",
     {{"memory/x/memory.limit_in_bytes", "41943040\n"}},
     41943040},
    {"the least of v1 and v2 both",
     "4:memory:/x\n0::/y\n",
     {{"memory/x/memory.limit_in_bytes", "70000000\n"}, {"y/memory.max", "60000000\n"}},
     60000000},
    {"unreadable and garbled files pass to the parents",
     "0::/a/b\n",
     {{"a/b/memory.max", ""}, {"a/b/memory.high", "12abc\n"}, {"a/memory.max", "30000000\n"}},
     30000000},
    {"the group's folder missing: the parents still count",
     "0::/gone/deeper\n",
     {{"gone/memory.max", "25000000\n"}},
     25000000},
    {"no groups at all", "", {}, UINT64_MAX},
    {"a garbled line is passed over",
     "not a line\n0::/a\n",
     {{"a/memory.max", "1048576\n"}},
     1048576},
};

// Each tree in a scratch folder of its own, taken away after.
class Scratch {
  public:
    Scratch() {
        // mkdtemp writes the final name over the X's, so this must be a writable array. On failure
        // root_ stays empty, which the test checks and the destructor skips.
        char folder[] = "/tmp/cgroup-tree-XXXXXX";
        if (mkdtemp(folder))
            root_ = folder;
    }
    ~Scratch() {
        if (!root_.empty())
            fs::remove_all(root_);
    }
    const fs::path& root() const { return root_; }

    void write(const fs::path& path, const std::string& text) const {
        fs::create_directories(path.parent_path());
        // A folder at the path exists but yields no text when read as a file.
        if (text.empty())
            fs::create_directories(path);
        else
            std::ofstream(path) << text;
    }

  private:
    fs::path root_;
};

TEST(CgroupMemoryLimit, ReadsTheLeastLimitOfTheGroupAndItsParents) {
    for (const Tree& tree : kTrees) {
        SCOPED_TRACE(tree.name);
        const Scratch scratch;
        // Must come before any write: with an empty root the paths below would be relative to the
        // current folder.
        ASSERT_FALSE(scratch.root().empty());
        scratch.write(scratch.root() / "proc/self/cgroup",
                      tree.groups.empty() ? "\n" : tree.groups);
        for (const auto& [path, text] : tree.files)
            scratch.write(scratch.root() / "sys/fs/cgroup" / path, text);
        EXPECT_EQ(CgroupMemoryLimit(scratch.root().string()), tree.limit);
    }
}

TEST(CgroupMemoryLimit, NoProcFileIsNoLimit) {
    EXPECT_EQ(CgroupMemoryLimit("/nonexistent-root-for-this-test"), UINT64_MAX);
}

} // namespace
