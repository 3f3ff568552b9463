// libFuzzer target over the command-line program's line loop: the splitting into lines, the
// blocks and the threads behind --jobs, the checked reads and writes. An input made from the
// fuzzer's bytes is answered once on one thread, read whole and written whole, and then on
// several jobs counts, read in random chunks and written in random short writes, with
// interruptions and waits among them; every run must write the same answers. Should the
// output fail part-way (a full disk), what is left must be those answers up to the end of
// the last whole one, with the failure reported.
//
// Input layout (FuzzedDataProvider): from the end, a seed for the chunks, whether and where
// the output fails, the decimal separator and whether the input goes past one block; from the
// start, pieces of input, each a random-length string followed (from the end) by how many times it
// repeats; and whether the whole is repeated until it is longer than a block, so that the threads
// start.

#include "CheckedIo.h"
#include "LineLoop.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <random>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Past a block the threads start; past 16,384 lines a block is cut by its lines.
constexpr size_t kBlock = 256 * 1024;
constexpr size_t kMostInput = 1024 * 1024;
constexpr size_t kMostLines = 50000;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

int memoryFile(const char* name) {
    const int fd = memfd_create(name, MFD_CLOEXEC);
    if (fd < 0) {
        std::perror("memfd_create");
        std::abort();
    }
    return fd;
}

// What the stand-ins for the system's calls do in the run under way.
struct Fakes {
    int input = memoryFile("input");
    int output = memoryFile("output");
    bool chopped = false;
    std::minstd_rand reads, writes, polls;
    // One short read in this many finds the input idle; none when 0.
    unsigned idleOneIn = 0;
    size_t written = 0;
    size_t failAfter = SIZE_MAX;
    std::string errors;
} fakes;

size_t chunk(std::minstd_rand& random, size_t size) {
    switch (random() % 4) {
    case 0:
        return std::min<size_t>(size, 1 + random() % 8);
    case 1:
        return std::min<size_t>(size, 1 + random() % 4096);
    default:
        return 1 + random() % size;
    }
}

// An interruption or a wait for the descriptor, now and then; 0 otherwise.
int hitch(std::minstd_rand& random) {
    switch (random() % 16) {
    case 0:
        return EINTR;
    case 1:
        return EAGAIN;
    default:
        return 0;
    }
}

ssize_t fakeRead(int fd, void* data, size_t size) {
    if (fd != fakes.input || !fakes.chopped || size == 0)
        return read(fd, data, size);
    if (const int error = hitch(fakes.reads)) {
        errno = error;
        return -1;
    }
    return read(fd, data, chunk(fakes.reads, size));
}

ssize_t fakeWrite(int fd, const void* data, size_t size) {
    if (fd == STDERR_FILENO) {
        fakes.errors.append(static_cast<const char*>(data), size);
        return size;
    }
    if (fd != fakes.output || size == 0)
        return write(fd, data, size);
    if (fakes.written >= fakes.failAfter) {
        errno = ENOSPC;
        return -1;
    }
    size = std::min(size, fakes.failAfter - fakes.written);
    if (fakes.chopped) {
        if (const int error = hitch(fakes.writes)) {
            errno = error;
            return -1;
        }
        size = chunk(fakes.writes, size);
    }
    const ssize_t written = write(fd, data, size);
    if (written > 0)
        fakes.written += written;
    return written;
}

// Whether input is pending, as a short read asks: now and then not, as from a pipe that a
// program writes to line by line, or never, as from a busy pipe, which fills the blocks.
int fakePoll(pollfd* fds, nfds_t count, int timeout) {
    if (count == 1 && fds[0].fd == fakes.input && timeout == 0 && fakes.chopped) {
        const bool idle = fakes.idleOneIn != 0 && fakes.polls() % fakes.idleOneIn == 0;
        fds[0].revents = idle ? 0 : POLLIN;
        return fds[0].revents != 0;
    }
    return poll(fds, count, timeout);
}

struct Outcome {
    int status;
    std::string output;
    std::string errors;
};

Outcome answer(int jobs, char separator, bool chopped, uint32_t seed, size_t failAfter) {
    fakes.chopped = chopped;
    fakes.reads.seed(seed);
    fakes.writes.seed(seed + 1);
    fakes.polls.seed(seed + 2);
    constexpr unsigned kIdleOneIn[] = {0, 2, 64};
    fakes.idleOneIn = kIdleOneIn[seed % 3];
    fakes.written = 0;
    fakes.failAfter = failAfter;
    fakes.errors.clear();
    if (lseek(fakes.input, 0, SEEK_SET) != 0 || ftruncate(fakes.output, 0) != 0 ||
        lseek(fakes.output, 0, SEEK_SET) != 0)
        std::abort();
    const int status = RunLineLoop(fakes.input, fakes.output, separator, jobs);
    Outcome outcome{status, std::string(lseek(fakes.output, 0, SEEK_END), '\0'), fakes.errors};
    if (pread(fakes.output, outcome.output.data(), outcome.output.size(), 0) !=
        static_cast<ssize_t>(outcome.output.size()))
        std::abort();
    return outcome;
}

[[noreturn]] void fail(const char* what, int jobs, const Outcome& got, const Outcome& expected) {
    std::fprintf(stderr,
                 "%s on %d jobs: status %d, %zu bytes, errors '%s'; expected status %d, %zu "
                 "bytes, errors '%s'\n",
                 what, jobs, got.status, got.output.size(), got.errors.c_str(), expected.status,
                 expected.output.size(), expected.errors.c_str());
    const auto [differs, _] = std::mismatch(got.output.begin(), got.output.end(),
                                            expected.output.begin(), expected.output.end());
    std::fprintf(stderr, "first difference at byte %zu\n",
                 static_cast<size_t>(differs - got.output.begin()));
    std::abort();
}

// The lines the loop answers: an LF ends one, and so does the end of the input after a byte
// that is not an LF; a byte order mark at the very start is no part of them.
size_t linesOf(std::string_view input) {
    if (input.starts_with(kByteOrderMark))
        input.remove_prefix(kByteOrderMark.size());
    return std::count(input.begin(), input.end(), '\n') + (!input.empty() && input.back() != '\n');
}

// The pieces in turn; when pastOneBlock, all of them again until the input is longer than a
// block, so that the threads start.
std::string inputFrom(FuzzedDataProvider& provider, bool pastOneBlock) {
    std::string input;
    size_t lines = 0;
    while (provider.remaining_bytes() > 0) {
        const std::string piece = provider.ConsumeRandomLengthString(512);
        const size_t pieceLines = std::count(piece.begin(), piece.end(), '\n');
        size_t repeats = provider.ConsumeIntegralInRange<size_t>(1, 1 << 16);
        if (piece.empty())
            continue;
        repeats = std::min(repeats, (kMostInput - input.size()) / piece.size());
        if (pieceLines > 0)
            repeats = std::min(repeats, (kMostLines - lines) / pieceLines);
        for (size_t i = 0; i < repeats; ++i)
            input += piece;
        lines += repeats * pieceLines;
    }
    const size_t copyLines = lines;
    for (const size_t copy = input.size();
         pastOneBlock && copy > 0 && input.size() <= kBlock && input.size() + copy <= kMostInput &&
         lines + copyLines <= kMostLines;
         lines += copyLines)
        input.append(input, 0, copy);
    // Short lines reach the bound on lines first: a last long one takes them past the block.
    if (pastOneBlock && input.size() <= kBlock)
        input.append(kBlock + 1 - input.size(), 'x');
    return input;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider provider(data, size);
    const uint32_t seed = provider.ConsumeIntegral<uint32_t>();
    const bool outputFails = provider.ConsumeBool();
    const size_t failAfter = provider.ConsumeIntegralInRange<size_t>(0, 4 * kMostInput);
    const char separator = provider.ConsumeBool() ? ',' : '.';
    const bool pastOneBlock = provider.ConsumeBool();
    const std::string input = inputFrom(provider, pastOneBlock);
    if (pwrite(fakes.input, input.data(), input.size(), 0) != static_cast<ssize_t>(input.size()) ||
        ftruncate(fakes.input, input.size()) != 0)
        std::abort();
    systemCalls = {fakeRead, fakeWrite, fakePoll};

    const Outcome whole = answer(1, separator, false, seed, SIZE_MAX);
    if (whole.status != 0 || !whole.errors.empty() ||
        static_cast<size_t>(std::count(whole.output.begin(), whole.output.end(), '\n')) !=
            linesOf(input) ||
        (!whole.output.empty() && whole.output.back() != '\n'))
        fail("not one answer a line", 1, whole, {0, std::string(linesOf(input), '\n'), ""});

    Outcome expected = whole;
    if (outputFails && failAfter < whole.output.size()) {
        const size_t kept = whole.output.rfind('\n', failAfter == 0 ? 0 : failAfter - 1);
        expected = {
            1, kept == std::string::npos || failAfter == 0 ? "" : whole.output.substr(0, kept + 1),
            "interpolate: write error: No space left on device\n"};
    }
    for (const int jobs : {1, 2, 4, 8}) {
        const Outcome got =
            answer(jobs, separator, true, seed + jobs, outputFails ? failAfter : SIZE_MAX);
        if (got.status != expected.status || got.output != expected.output ||
            got.errors != expected.errors)
            fail("answers differ from one thread's", jobs, got, expected);
    }
    return 0;
}
