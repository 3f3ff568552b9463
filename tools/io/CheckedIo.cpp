#include "CheckedIo.h"

#include "StopSignals.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

SystemCalls systemCalls = {::read, ::write, ::poll};

namespace {

// Waits once: an interruption returns, for the caller to look at why before it tries again.
void waitFor(int fd, short events) {
    pollfd p{fd, events, 0};
    systemCalls.poll(&p, 1, -1);
}

// One write from the start of data: how many bytes it took (none when it was interrupted, or
// found no room and waited for it), or -errno.
ssize_t writeSome(int fd, std::string_view data) {
    const ssize_t written = systemCalls.write(fd, data.data(), data.size());
    if (written >= 0)
        return written;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
        waitFor(fd, POLLOUT);
        return 0;
    }
    return errno == EINTR ? 0 : -errno;
}

} // namespace

int WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = writeSome(fd, data);
        if (written < 0)
            return -written;
        data.remove_prefix(written);
    }
    return 0;
}

int LineOutput::write(std::span<const std::string_view> pieces) {
    Place counted{0, 0};
    for (size_t i = 0; i < pieces.size(); ++i) {
        std::string_view data = pieces[i];
        while (!data.empty()) {
            const Place here{i, pieces[i].size() - data.size()};
            std::string_view now = data;
            if (StopSignal()) {
                catchUp(pieces, counted, here);
                counted = here;
                if (sinceLineEnd_ == 0)
                    return kStopped;
                const char* lf =
                    static_cast<const char*>(std::memchr(data.data(), '\n', data.size()));
                if (lf)
                    now = data.substr(0, lf - data.data() + 1);
            }
            const ssize_t written = writeSome(fd_, now);
            if (written < 0) {
                catchUp(pieces, counted, here);
                takeBackCutLine();
                // The limit on the file's size, its signal caught: the run ends by the signal.
                return StopSignal() == SIGXFSZ ? kStopped : -written;
            }
            data.remove_prefix(written);
        }
    }
    if (!pieces.empty())
        catchUp(pieces, counted, {pieces.size() - 1, pieces.back().size()});
    return 0;
}

void LineOutput::catchUp(std::span<const std::string_view> pieces, Place from, Place to) {
    size_t after = 0;
    for (size_t i = to.piece + 1; i-- > from.piece;) {
        const size_t begin = i == from.piece ? from.offset : 0;
        const size_t end = i == to.piece ? to.offset : pieces[i].size();
        if (end == begin)
            continue;
        const char* const start = pieces[i].data() + begin;
        if (const void* lf = memrchr(start, '\n', end - begin)) {
            sinceLineEnd_ = after + (start + (end - begin) - static_cast<const char*>(lf) - 1);
            return;
        }
        after += end - begin;
    }
    sinceLineEnd_ += after;
}

void LineOutput::takeBackCutLine() {
    // Only where the cut line ends the file: one written over an older file's middle is
    // followed by what was there, which a cut would lose.
    struct stat file;
    if (sinceLineEnd_ == 0 || fstat(fd_, &file) != 0 || !S_ISREG(file.st_mode))
        return;
    const off_t at = lseek(fd_, 0, SEEK_CUR);
    const off_t lineEnd = at - static_cast<off_t>(sinceLineEnd_);
    if (at >= file.st_size && lineEnd >= 0 && ftruncate(fd_, lineEnd) == 0) {
        lseek(fd_, lineEnd, SEEK_SET);
        sinceLineEnd_ = 0;
    }
}

ssize_t ReadSome(int fd, char* data, size_t size) {
    for (;;) {
        const ssize_t got = systemCalls.read(fd, data, size);
        if (got >= 0)
            return got;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            waitFor(fd, POLLIN);
        else if (errno != EINTR)
            return -errno;
    }
}

bool InputPending(int fd) {
    pollfd p{fd, POLLIN, 0};
    int ready;
    while ((ready = systemCalls.poll(&p, 1, 0)) < 0 && errno == EINTR) {
    }
    return ready != 0;
}
