#include "StandardDescriptors.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Open descriptors are not touched; a closed one takes /dev/null opened `flags`. False when
// it was closed and stays so.
bool fillIfClosed(int descriptor, int flags, bool& closed) {
    closed = fcntl(descriptor, F_GETFD) < 0 && errno == EBADF;
    if (!closed)
        return true;
    const int null = open("/dev/null", flags);
    if (null < 0)
        return false;
    if (null != descriptor) {
        const bool moved = dup2(null, descriptor) == descriptor;
        close(null);
        return moved;
    }
    return true;
}

} // namespace

bool FillClosedStandardDescriptors(bool& outputClosed) {
    bool inputClosed = false;
    bool errorClosed = false;
    return fillIfClosed(STDIN_FILENO, O_WRONLY, inputClosed) &&
           fillIfClosed(STDOUT_FILENO, O_RDONLY, outputClosed) &&
           fillIfClosed(STDERR_FILENO, O_RDONLY, errorClosed);
}
