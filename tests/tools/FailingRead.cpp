// A stand-in for read(), preloaded by the tests with LD_PRELOAD: reads of standard input
// fail with EIO once FAIL_READ_AFTER bytes have come through, as from a failing disk.

#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

extern "C" ssize_t read(int fd, void* data, size_t size) {
    using Read = ssize_t (*)(int, void*, size_t);
    static const Read next = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
    static long long left = [] {
        const char* after = std::getenv("FAIL_READ_AFTER");
        return after ? std::atoll(after) : -1;
    }();
    if (fd != STDIN_FILENO || left < 0)
        return next(fd, data, size);
    if (left == 0) {
        errno = EIO;
        return -1;
    }
    const ssize_t got = next(fd, data, size < static_cast<size_t>(left) ? size : left);
    if (got > 0)
        left -= got;
    return got;
}
