#include "AnswerLines.h"

#include "BlockWorkers.h"
#include "CheckedIo.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>

namespace {

// Input is read in blocks of about this size; a line longer than that grows its block.
constexpr size_t kBlockSize = 256 * 1024;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Lines {
    size_t count;
    const char* end;
};

// The lines in [from, to), at most `limit` of them: how many, and where the last ends.
// A last line without an LF counts when it is within the limit.
Lines wholeLines(const char* from, const char* to, size_t limit) {
    size_t count = 0;
    for (const char* lf; count < limit && from != to; ++count) {
        lf = static_cast<const char*>(std::memchr(from, '\n', to - from));
        from = lf ? lf + 1 : to;
    }
    return {count, from};
}

void complainOutOfMemory(long line) {
    char message[64] = "line ";
    char* out = std::to_chars(message + 5, std::end(message), line).ptr;
    constexpr std::string_view what = ": out of memory";
    out = std::copy(what.begin(), what.end(), out);
    Complain(std::string_view(message, out - message));
}

// The blocks form a ring: those handed to the workers, oldest first, then the one being
// filled. The oldest is written as soon as it is answered, so answers leave in input order
// and the blocks in flight, and the memory they hold, stay as many as the ring has.
class LineStream {
  public:
    // One job answers on the thread that reads and writes, between the two; more answer
    // on threads of their own, each with a block in hand and one waiting.
    LineStream(int input, int output, char separator, int jobs)
        : input_(input), output_(output), ringSize_(jobs == 1 ? 2 : 2 * jobs + 2),
          ring_(std::make_unique<Block[]>(ringSize_)),
          workers_(jobs == 1 ? 0 : jobs, ringSize_, separator) {}

    int Run();

  private:
    Block& filling() { return ring_[(oldest_ + inFlight_) % ringSize_]; }

    bool readBlocks(int& readError);
    bool handIn(size_t cut);
    bool writeOldest();
    bool writeAnswered();
    bool writeAll();

    const int input_;
    const int output_;
    const size_t ringSize_;
    std::unique_ptr<Block[]> ring_;
    BlockWorkers workers_;
    size_t oldest_ = 0;
    size_t inFlight_ = 0;
    long nextLine_ = 1;
    bool atStart_ = true;
};

int LineStream::Run() {
    if (!filling().Reserve(kBlockSize)) {
        complainOutOfMemory(nextLine_);
        return 1;
    }
    int readError = 0;
    if (!readBlocks(readError))
        return 1;
    // At the end of the input its last line needs no LF; after a read error a line
    // without one may be cut, and is left out.
    Block& last = filling();
    size_t cut = last.size;
    if (readError) {
        const void* lf = memrchr(last.data, '\n', last.size);
        cut = lf ? static_cast<const char*>(lf) - last.data + 1 : 0;
    }
    if ((cut > 0 && !handIn(cut)) || !writeAll())
        return 1;
    if (readError) {
        ComplainOf("read", readError);
        return 1;
    }
    return 0;
}

// Reads until the end of the input or a read error (given back in readError); false when
// the run must stop at once.
bool LineStream::readBlocks(int& readError) {
    for (;;) {
        Block& block = filling();
        if (block.size == block.capacity) {
            // A line longer than the block so far: the block grows to hold it whole.
            if (!block.Reserve(2 * block.capacity)) {
                if (writeAll())
                    complainOutOfMemory(nextLine_);
                return false;
            }
        }
        const size_t room = block.capacity - block.size;
        const ssize_t got = ReadSome(input_, block.data + block.size, room);
        if (got <= 0) {
            readError = static_cast<int>(-got);
            return true;
        }
        block.size += got;
        // A short read may have emptied a pipe or a terminal: before the next read waits,
        // whatever has been answered goes out, so a program waiting for the answer to its
        // line gets it. A file or a busy pipe still gives blocks of full size.
        const bool mayWait = static_cast<size_t>(got) < room && !InputPending(input_);
        if (block.size >= kBlockSize || mayWait) {
            const char* from = block.data + block.searched;
            const void* lf = memrchr(from, '\n', block.data + block.size - from);
            block.searched = block.size;
            if (lf && !handIn(static_cast<const char*>(lf) - block.data + 1))
                return false;
        }
        if (mayWait && !writeAll())
            return false;
    }
}

// Hands the whole lines of the block being filled, up to cut, to be answered, as one block
// or more, and carries the bytes after them into the next block.
bool LineStream::handIn(size_t cut) {
    while (cut > 0) {
        Block& block = filling();
        block.begin = 0;
        if (atStart_) {
            // A spreadsheet's export may begin with a UTF-8 byte order mark.
            if (std::string_view(block.data, cut).starts_with(kByteOrderMark))
                block.begin = kByteOrderMark.size();
            atStart_ = false;
        }
        block.firstLine = nextLine_;
        block.outOfMemoryLine = 0;
        if (inFlight_ + 2 > ringSize_ && !writeOldest())
            return false;
        size_t end;
        if (workers_.Threaded()) {
            // The workers need the number of each block's first line before they start.
            const Lines lines = wholeLines(block.data + block.begin, block.data + cut, kBlockLines);
            end = block.end = lines.end - block.data;
            nextLine_ += lines.count;
            workers_.Submit(block);
        } else {
            // Answered here and now: the lines are counted, and held to the limit, as they
            // are answered.
            block.end = cut;
            workers_.Submit(block);
            end = block.end;
            nextLine_ += block.lineCount;
        }
        ++inFlight_;

        Block& next = filling();
        const size_t rest = block.size - end;
        next.Shrink(kBlockSize);
        if (!next.Reserve(std::max(kBlockSize, rest))) {
            if (writeAll())
                complainOutOfMemory(nextLine_);
            return false;
        }
        std::memcpy(next.data, block.data + end, rest);
        next.size = rest;
        next.searched = rest;
        cut -= end;
        if (!writeAnswered())
            return false;
    }
    return true;
}

// Writes the answers of the oldest block in flight once it is answered; false when the
// run must stop: a write failed, or memory ran out on one of its lines.
bool LineStream::writeOldest() {
    Block& block = ring_[oldest_];
    workers_.WaitUntilAnswered(block);
    const int error = block.answers.WriteEach(
        [this](std::string_view piece) { return WriteAll(output_, piece); });
    if (error) {
        ComplainOf("write", error);
        return false;
    }
    if (block.outOfMemoryLine) {
        complainOutOfMemory(block.outOfMemoryLine);
        return false;
    }
    block.answers.Clear();
    block.size = 0;
    oldest_ = (oldest_ + 1) % ringSize_;
    --inFlight_;
    return true;
}

bool LineStream::writeAnswered() {
    while (inFlight_ > 0 && workers_.Answered(ring_[oldest_]))
        if (!writeOldest())
            return false;
    return true;
}

bool LineStream::writeAll() {
    while (inFlight_ > 0)
        if (!writeOldest())
            return false;
    return true;
}

} // namespace

int AnswerLines(int input, int output, char separator, int jobs) {
    return LineStream(input, output, separator, jobs).Run();
}
