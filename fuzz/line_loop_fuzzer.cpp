// libFuzzer target over the command-line program's line loop: the splitting into lines, the
// blocks and the threads behind --jobs, the checked reads and writes, and running out of
// memory. An input made from the fuzzer's bytes is answered once on one thread, read whole and
// written whole, and then once more on a jobs count the bytes choose, read in random chunks and
// written in random short writes, with interruptions and waits among them; both runs must write
// the same answers. Should the output fail part-way (a full disk), what is left must be those
// answers up to the end of the last whole one, with the failure reported. Should memory run out
// (an allocation made to fail, once or from some point on), what is left must be answers up to
// a whole one, followed by nothing but the report of it, naming the first line not answered,
// or, where the threads fell back to one and memory was there again, every answer.
//
// Input layout (FuzzedDataProvider): from the end, a seed for the chunks, the jobs count,
// whether and where the output fails, whether and where allocations fail, the decimal
// separator and how the input goes past one block; from the start, pieces of input, each a
// random-length string followed (from the end) by how many times it repeats.
//
// Each run costs what its input's bytes and lines cost: most inputs are short, and those that
// go past a block do it with one long line, which costs little more than its bytes, unless
// the bytes ask for the whole to be repeated. Now and then that line is longer than the
// program's own blocks of 256 KB, which a run takes a few milliseconds over.

#include "Block.h"
#include "CheckedIo.h"
#include "Complaints.h"
#include "LineLoop.h"
#include "MemoryFallback.h"
#include "Workers.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <iterator>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Past a block the threads start; past kBlockLines a block is cut by its lines. The fuzz
// build's blocks are small (fuzz/CMakeLists.txt), so that most inputs go past several.
constexpr size_t kBlock = kBlockSize;
// Its bytes cost most of a run, each answered twice: sixteen blocks are enough to keep
// several in flight on every jobs count. A longer input of the fuzzer's, as its length
// control lets them grow in a long run, gives as many bytes as it has.
constexpr size_t kMostInput = 16 * kBlock;
// Lines cost most: an input holds a thousand at most, unless it asks for the whole to be
// repeated past a block, which then takes more lines than a block answers.
constexpr size_t kMostLines = 1000;
constexpr size_t kMostRepeatedLines = std::max<size_t>(kMostLines, 2 * kBlockLines);
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Allocations through operator new, made to fail from the countdown's end: once, or every
// one from then on. Off outside the run under way, so the harness's own never fail.
std::atomic<bool> allocationsArmed{false};
std::atomic<long> allocationsLeft{0};
std::atomic<bool> failForGood{false};
std::atomic<long> allocationsFailed{0};

int memoryFile(const char* name) {
    const int fd = memfd_create(name, MFD_CLOEXEC);
    if (fd < 0) {
        std::perror("memfd_create");
        std::abort();
    }
    return fd;
}

// The jobs counts a run may have, each with its plan and its threads: made once and lent to
// every run on that count, as starting and ending threads, and reading the limits the plan
// stands on, would cost more than most inputs do. A run starts its threads only where the
// program would start its own, and one that gives them up for memory ends them; the next run
// on that count starts them again.
struct Jobs {
    explicit Jobs(int count) : count(count) {}
    const int count;
    ThreadPlan plan = {};
    Workers workers;
};
Jobs jobsCounts[] = {Jobs(1), Jobs(2), Jobs(4), Jobs(8)};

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
    // Standard error, kept without allocating: the loop reports running out of memory.
    char errors[4096];
    size_t errorsSize = 0;
} fakes;

// What the fuzzer has reached, told at the end of a run, in its log.
struct Reach {
    size_t inputsPastABlock = 0;
    size_t linesPastABlock = 0;
    size_t linesPastTheProgramsBlock = 0;
    size_t longestInput = 0;
    size_t longestFuzzerInput = 0;
    size_t longestLine = 0;
    size_t outOfMemoryRuns = 0;
    size_t fallBacksThatFinished = 0;
    ~Reach() {
        std::fprintf(stderr,
                     "line loop: %zu inputs past a block, the longest %zu bytes from %zu of the "
                     "fuzzer's; %zu with a line longer than a block, %zu than the program's, the "
                     "longest %zu bytes; %zu runs out of memory, %zu of them finished by one "
                     "thread\n",
                     inputsPastABlock, longestInput, longestFuzzerInput, linesPastABlock,
                     linesPastTheProgramsBlock, longestLine, outOfMemoryRuns,
                     fallBacksThatFinished);
    }
} reach;

// Mostly large: a chunk of a few bytes now and then, which a read of a whole block in bytes
// this small would make cost a thousand calls.
size_t chunk(std::minstd_rand& random, size_t size) {
    switch (random() % 32) {
    case 0:
        return std::min<size_t>(size, 1 + random() % 8);
    case 1:
    case 2:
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
        const size_t kept = std::min(size, sizeof fakes.errors - fakes.errorsSize);
        std::copy_n(static_cast<const char*>(data), kept, fakes.errors + fakes.errorsSize);
        fakes.errorsSize += kept;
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

struct Run {
    Jobs& jobs;
    bool chopped;
    uint32_t seed;
    size_t failAfter;
    // The allocation that fails first, counting from 0; none when negative.
    long failingAllocation = -1;
    bool failForGood = false;
};

Outcome answer(char separator, const Run& run) {
    fakes.chopped = run.chopped;
    fakes.reads.seed(run.seed);
    fakes.writes.seed(run.seed + 1);
    fakes.polls.seed(run.seed + 2);
    constexpr unsigned kIdleOneIn[] = {0, 2, 64};
    fakes.idleOneIn = kIdleOneIn[run.seed % 3];
    fakes.written = 0;
    fakes.failAfter = run.failAfter;
    fakes.errorsSize = 0;
    if (lseek(fakes.input, 0, SEEK_SET) != 0 || ftruncate(fakes.output, 0) != 0 ||
        lseek(fakes.output, 0, SEEK_SET) != 0)
        std::abort();
    failForGood = run.failForGood;
    allocationsFailed = 0;
    allocationsLeft = run.failingAllocation;
    allocationsArmed = run.failingAllocation >= 0;
    int status;
    try {
        status = RunLineLoop(fakes.input, fakes.output, separator, run.jobs.plan, run.jobs.workers);
    } catch (const std::bad_alloc&) {
        // As the program's entry reports it.
        allocationsArmed = false;
        Complain("out of memory");
        status = 1;
    }
    allocationsArmed = false;
    Outcome outcome{status, std::string(lseek(fakes.output, 0, SEEK_END), '\0'),
                    std::string(fakes.errors, fakes.errorsSize)};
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

// The harness's own passes over the input and the output go by memchr, a step a line: a
// loop over their bytes would be instrumented for coverage, and cost more than the run.
size_t lfsIn(std::string_view text) {
    size_t count = 0;
    for (const char *at = text.data(), *end = at + text.size();
         (at = static_cast<const char*>(std::memchr(at, '\n', end - at))); ++at)
        ++count;
    return count;
}

// The lines the loop answers: an LF ends one, and so does the end of the input after a byte
// that is not an LF; a byte order mark at the very start is no part of them.
size_t linesOf(std::string_view input) {
    if (input.starts_with(kByteOrderMark))
        input.remove_prefix(kByteOrderMark.size());
    return lfsIn(input) + (!input.empty() && input.back() != '\n');
}

size_t longestLineOf(std::string_view input) {
    size_t longest = 0;
    for (const char *at = input.data(), *end = at + input.size(); at < end;) {
        const char* lf = static_cast<const char*>(std::memchr(at, '\n', end - at));
        const char* lineEnd = lf ? lf : end;
        longest = std::max<size_t>(longest, lineEnd - at);
        at = lineEnd + 1;
    }
    return longest;
}

// How the input goes past one block, so that the threads start.
enum class PastABlock { No, LongLastLine, LongLineInside, Repeated };

// The pieces in turn, then past a block as asked: a last line, or one in the middle, longer
// than a block, or all of it again and again.
std::string inputFrom(FuzzedDataProvider& provider, PastABlock past, size_t longLine,
                      size_t mostInput) {
    std::string input;
    size_t lines = 0;
    const size_t mostLines = past == PastABlock::Repeated ? kMostRepeatedLines : kMostLines;
    while (provider.remaining_bytes() > 0) {
        const std::string piece = provider.ConsumeRandomLengthString(512);
        const size_t pieceLines = std::count(piece.begin(), piece.end(), '\n');
        size_t repeats = provider.ConsumeIntegralInRange<size_t>(1, 1 << 16);
        if (piece.empty())
            continue;
        repeats = std::min(repeats, (mostInput - input.size()) / piece.size());
        if (pieceLines > 0)
            repeats = std::min(repeats, (mostLines - lines) / pieceLines);
        // Doubling what is there: a loop of appends, instrumented, would cost more than the
        // loop answering them.
        const size_t start = input.size();
        const size_t end = start + repeats * piece.size();
        if (repeats > 0)
            input += piece;
        while (input.size() < end)
            input.append(input, start, std::min(input.size() - start, end - input.size()));
        lines += repeats * pieceLines;
    }
    switch (past) {
    case PastABlock::No:
        break;
    case PastABlock::LongLastLine:
        if (input.size() <= kBlock)
            input.append(kBlock + 1 - input.size(), 'x');
        break;
    case PastABlock::LongLineInside: {
        // A field of a block and more among the lines, in the middle of the input.
        const size_t middle = input.find('\n', input.size() / 2);
        input.insert(middle == std::string::npos ? input.size() : middle + 1,
                     "0\t1\t1\t0\t" + std::string(longLine, '7') + "\n");
        break;
    }
    case PastABlock::Repeated: {
        const size_t copyLines = lines;
        for (const size_t copy = input.size();
             copy > 0 && input.size() <= kBlock && input.size() + copy <= mostInput &&
             lines + copyLines <= mostLines;
             lines += copyLines)
            input.append(input, 0, copy);
        // Short lines reach the bound on lines first: a last long one takes them past the
        // block.
        if (input.size() <= kBlock)
            input.append(kBlock + 1 - input.size(), 'x');
        break;
    }
    }
    return input;
}

// How many whole lines `output` holds, when it is a whole-line prefix of `whole`; -1 when not.
long wholeLinesAtStartOf(const std::string& output, const std::string& whole) {
    if (!whole.starts_with(output) || (!output.empty() && output.back() != '\n'))
        return -1;
    return lfsIn(output);
}

// A run whose allocations failed: the answers up to a whole one, then nothing but the report,
// "line N: out of memory" with N the line after the answers written (a script resumes there);
// or every answer, where the threads gave way and one thread found memory again.
void checkOutOfMemory(int jobs, const Outcome& got, const Outcome& whole) {
    if (got.status == 0 && got.output == whole.output && got.errors.empty()) {
        ++reach.fallBacksThatFinished;
        return;
    }
    const long answers = wholeLinesAtStartOf(got.output, whole.output);
    long line = 0;
    const bool lineNamed =
        std::sscanf(got.errors.c_str(), "interpolate: line %ld: out of memory\n", &line) == 1 &&
        got.errors == "interpolate: line " + std::to_string(line) + ": out of memory\n";
    const bool reported = lineNamed || got.errors == "interpolate: out of memory\n";
    if (got.status != 1 || answers < 0 || !reported || (lineNamed && line != answers + 1))
        fail("out of memory, not a whole-line prefix and its report", jobs, got, whole);
}

} // namespace

// Every allocation of the program's: the countdown set by a run makes them fail. Each form
// of new and delete but the aligned ones is replaced, so that all of them allocate and free
// alike, as the sanitizer checks.
namespace {

void* allocate(size_t size) {
    if (allocationsArmed.load(std::memory_order_relaxed) && allocationsLeft.fetch_sub(1) <= 0) {
        if (!failForGood)
            allocationsArmed = false;
        ++allocationsFailed;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void* allocateOrNull(size_t size) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

void* operator new(size_t size) {
    return allocate(size);
}
void* operator new[](size_t size) {
    return allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

// The plans read the limits the process runs under, which stay as they are for its life.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (Jobs& jobs : jobsCounts)
        jobs.plan = PlanThreads(jobs.count);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider provider(data, size);
    const size_t mostInput = std::max(kMostInput, size);
    const uint32_t seed = provider.ConsumeIntegral<uint32_t>();
    Jobs& jobs = jobsCounts[provider.ConsumeIntegralInRange<size_t>(0, std::size(jobsCounts) - 1)];
    const bool outputFails = provider.ConsumeBool();
    const size_t failAfter = provider.ConsumeIntegralInRange<size_t>(0, 4 * mostInput);
    // Most inputs run with all the memory they want.
    const uint8_t memory = provider.ConsumeIntegral<uint8_t>();
    const bool allocationsFail = memory >= 224;
    const bool allocationsFailForGood = memory >= 240;
    const long failingAllocation = provider.ConsumeIntegralInRange<long>(0, 255);
    const char separator = provider.ConsumeBool() ? ',' : '.';
    // Most inputs stay within a block, which costs a small part of what one past it does;
    // the whole repeated, more lines than a block answers, costs most, and is the rarest.
    const uint8_t pastChoice = provider.ConsumeIntegralInRange<uint8_t>(0, 63);
    const PastABlock past = pastChoice < 48   ? PastABlock::No
                            : pastChoice < 56 ? PastABlock::LongLastLine
                            : pastChoice < 62 ? PastABlock::LongLineInside
                                              : PastABlock::Repeated;
    // The line among the others: a block long or a few, and now and then longer than the
    // program's own blocks too.
    const size_t pastTheProgramsBlock =
        provider.ConsumeIntegralInRange<uint8_t>(0, 15) == 0 ? kProgramBlockSize : 0;
    const size_t longLine =
        pastTheProgramsBlock + provider.ConsumeIntegralInRange<size_t>(kBlock - 16, 3 * kBlock);
    const std::string input = inputFrom(provider, past, longLine, mostInput);
    if (pwrite(fakes.input, input.data(), input.size(), 0) != static_cast<ssize_t>(input.size()) ||
        ftruncate(fakes.input, input.size()) != 0)
        std::abort();
    systemCalls = {fakeRead, fakeWrite, fakePoll};
    if (input.size() > kBlock)
        ++reach.inputsPastABlock;
    reach.longestInput = std::max(reach.longestInput, input.size());
    reach.longestFuzzerInput = std::max(reach.longestFuzzerInput, size);
    const size_t longestLine = longestLineOf(input);
    reach.linesPastABlock += longestLine > kBlock;
    reach.linesPastTheProgramsBlock += longestLine > kProgramBlockSize;
    reach.longestLine = std::max(reach.longestLine, longestLine);

    const Outcome whole = answer(separator, {jobsCounts[0], false, seed, SIZE_MAX});
    if (whole.status != 0 || !whole.errors.empty() || lfsIn(whole.output) != linesOf(input) ||
        (!whole.output.empty() && whole.output.back() != '\n'))
        fail("not one answer a line", 1, whole, {0, std::string(linesOf(input), '\n'), ""});

    if (allocationsFail) {
        const Outcome got = answer(separator, {jobs, true, seed + jobs.count, SIZE_MAX,
                                               failingAllocation, allocationsFailForGood});
        if (allocationsFailed > 0) {
            ++reach.outOfMemoryRuns;
            checkOutOfMemory(jobs.count, got, whole);
            return 0;
        }
        if (got.status != 0 || got.output != whole.output || !got.errors.empty())
            fail("answers differ from one thread's", jobs.count, got, whole);
        return 0;
    }

    Outcome expected = whole;
    if (outputFails && failAfter < whole.output.size()) {
        const size_t kept = whole.output.rfind('\n', failAfter == 0 ? 0 : failAfter - 1);
        expected = {
            1, kept == std::string::npos || failAfter == 0 ? "" : whole.output.substr(0, kept + 1),
            "interpolate: write error: No space left on device\n"};
    }
    const Outcome got =
        answer(separator, {jobs, true, seed + jobs.count, outputFails ? failAfter : SIZE_MAX});
    if (got.status != expected.status || got.output != expected.output ||
        got.errors != expected.errors)
        fail("answers differ from one thread's", jobs.count, got, expected);
    return 0;
}
