#include "AddressSpace.h"

#include <charconv>
#include <cstdint>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

size_t AddressSpaceLeft() {
    rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return SIZE_MAX;
    // The first figure of statm is the size of every mapping, in pages, as the limit counts
    // it. Read without allocating, as memory is what is short; unread, it counts as none.
    unsigned long pages = 0;
    char text[64];
    const int statm = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (statm >= 0) {
        const ssize_t got = read(statm, text, sizeof text);
        close(statm);
        if (got > 0)
            std::from_chars(text, text + got, pages);
    }
    const size_t mapped = pages * sysconf(_SC_PAGESIZE);
    return limit.rlim_cur > mapped ? limit.rlim_cur - mapped : 0;
}
