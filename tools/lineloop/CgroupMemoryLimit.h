#pragma once

#include <cstdint>
#include <string>

// The memory limit of the control group the process runs in: the least of those set on it
// and on every group above it, as the kernel holds the group to all of them. A container,
// or systemd's MemoryMax=, kills a program that goes over it, which leaves it no fall back
// to fewer threads, as it has when an allocation fails: what the program holds is kept
// under it from the start instead.
//
// Read where the kernel shows them: the process's groups in /proc/self/cgroup, their files
// under /sys/fs/cgroup: cgroup v2's memory.max and memory.high (the group is throttled past
// it, held there until it gives memory back), v1's memory.limit_in_bytes of the memory
// controller. A group whose folder or file is missing or unreadable sets no limit; "max" is
// none. `root` is put before both paths: a folder that holds a tree of the same shape, for
// the tests. UINT64_MAX when no limit is set.
uint64_t CgroupMemoryLimit(const std::string& root = "");
