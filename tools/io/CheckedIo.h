#pragma once

#include <cstddef>
#include <poll.h>
#include <span>
#include <string_view>
#include <sys/types.h>

// Reads and writes on file descriptors with every failure given back: interruptions are
// retried, and a descriptor left non-blocking by the caller is waited on.

// The system's calls that the reads and writes below are made of. The line loop's fuzzer puts
// its own in their place, to give short reads and writes, interruptions and failures at will.
struct SystemCalls {
    ssize_t (*read)(int fd, void* data, size_t size);
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*poll)(pollfd* fds, nfds_t count, int timeout);
};
extern SystemCalls systemCalls;

// Writes all of data: 0, or the errno of the failure.
int WriteAll(int fd, std::string_view data);

// Standard output, written so that it always ends on a whole line.
class LineOutput {
  public:
    // What write gives when a stop signal (StopSignals.h) came, SIGXFSZ among them: the
    // output ends on a whole line, and nothing more is to be written.
    static constexpr int kStopped = -1;

    explicit LineOutput(int fd) : fd_(fd) {}

    // Writes all of data: 0, kStopped, or the errno of the failure. After a stop signal
    // only the rest of a line begun is written. When a write fails part-way through a line
    // (a full disk, a limit on the file's size) and that line ends a regular file, the file
    // is cut back to the end of the last whole line, so that no line is left cut.
    int write(std::string_view data) { return write(std::span<const std::string_view>(&data, 1)); }
    // Writes the pieces in order, as write(data) does their text run together. The end of the
    // last line is looked for only from the end of what was written back to it, and only
    // where it is needed: a stop signal, a failure, the end of the pieces. A piece of
    // megabytes within a line is then never looked through, where the pieces end on a line.
    int write(std::span<const std::string_view> pieces);

  private:
    // A place in the pieces being written: the piece, and the offset in it.
    struct Place {
        size_t piece;
        size_t offset;
    };
    // Brings sinceLineEnd_, as it was at `from`, up to `to`.
    void catchUp(std::span<const std::string_view> pieces, Place from, Place to);
    void takeBackCutLine();

    const int fd_;
    // Bytes written since the last LF.
    size_t sinceLineEnd_ = 0;
};

// Reads at most size bytes: how many were read, 0 at the end of the input, or -errno.
ssize_t ReadSome(int fd, char* data, size_t size);

// True when a read of fd would not wait: input is there, or its end or an error is.
bool InputPending(int fd);
