#include "LineLoop.h"

#include "CgroupMemoryLimit.h"
#include "CheckedIo.h"
#include "Jobs.h"
#include "StopSignals.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Input is read in blocks of about this size; a line longer than that grows its block.
constexpr size_t kBlockSize = 256 * 1024;

// What the blocks handed in may hold together, their bytes and their answers. A block grown
// for a long line is answered by itself, once the blocks before it are written, as one
// thread answers it.
constexpr size_t kInFlightBudget = 64 * 1024 * 1024;

// What a block's answers may take beyond its own bytes: the answer to an empty line is
// some sixty bytes.
constexpr size_t kAnswerAllowance = kBlockLines * 64;

// What a block of the ring may keep between its turns: its buffer, the bytes carried into
// it, and the memory of its answers.
constexpr size_t kRingBlockCost = 2 * kBlockSize + kAnswerAllowance;

// A memory limit on the control group kills the program that goes over it, leaving it no
// fall back to one thread: under one, the blocks in flight and their answers take at most a
// quarter of it, the rest left to the program itself and to whatever else runs in the
// group. The ring, two blocks a job and two more, each keeping its memory, fits in that
// quarter too: fewer jobs answer where it would not, down to one.
struct InFlightLimits {
    size_t budget;
    int jobs;
};

InFlightLimits inFlightLimitsUnder(uint64_t memoryLimit, int jobs) {
    const size_t budget = std::min<uint64_t>(kInFlightBudget, memoryLimit / 4);
    const size_t ringBlocks = budget / kRingBlockCost;
    const int jobsThatFit = ringBlocks > 2 ? static_cast<int>((ringBlocks - 2) / 2) : 1;
    return {budget, std::clamp(jobsThatFit, 1, jobs)};
}

// The ring never holds more blocks than this, each keeping its buffer and the memory of its
// answers for the next: more would add memory, not speed.
constexpr size_t kMostBlocks = 40;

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

size_t costOf(const Block& block) {
    return block.capacity + (block.end - block.begin) + kAnswerAllowance;
}

// The blocks form a ring: those handed in, oldest first, then the one being filled. The
// oldest is written as soon as it is answered, so answers leave in input order. The blocks
// in flight are as many as the ring has, and hold together at most their budget.
class LineStream {
  public:
    // One job answers on the thread that reads and writes, between the two, with a ring of
    // two blocks; more answer on threads of their own, each with a block in hand and one
    // waiting, once the input is seen to be longer than one block.
    LineStream(int input, int output, char separator, InFlightLimits limits)
        : input_(input), output_(output), jobs_(limits.jobs), inFlightBudget_(limits.budget),
          ring_(jobs_ == 1 ? 2 : std::min<size_t>(2 * jobs_ + 2, kMostBlocks)),
          workers_(separator, ring_.size()) {
        for (std::unique_ptr<Block>& block : ring_)
            block = std::make_unique<Block>();
    }

    int run();

  private:
    Block& filling() { return *ring_[(oldest_ + inFlight_) % ringSize_]; }

    bool readBlocks(int& readError);
    bool answerUntilInputOrIdle(bool& inputCame);
    bool grow(Block& block);
    void keepLargeBytes(Block& block);
    bool reserve(Block& block, size_t capacity, size_t keepInFlight = 0);
    void releaseIdle();
    void dropThreads();
    bool handIn(size_t cut, bool moreToCome);
    bool writeOldest();
    void narrowRing();
    bool writeAnswered();
    bool writeAll();

    const int input_;
    LineOutput output_;
    int jobs_;
    const size_t inFlightBudget_;
    // The blocks, and how many of them are in use: two until the threads start, and again
    // once they are given up.
    std::vector<std::unique_ptr<Block>> ring_;
    size_t ringSize_ = 2;
    Workers workers_;
    size_t oldest_ = 0;
    size_t inFlight_ = 0;
    size_t inFlightCost_ = 0;
    long nextLine_ = 1;
    size_t bytesRead_ = 0;
    bool atStart_ = true;
    // The largest buffer a written block of a long line gave back, kept for the next long
    // line: its pages are then in memory already, where new ones would each be faulted in
    // and zeroed, which costs more than reading the line. One only, so that the memory held
    // stays that of the longest line. An answer that quotes a long line is the C library's
    // memory, which does the same by itself: the first such answer freed raises its
    // threshold for mapping memory apart, and the next comes from the heap, in memory already.
    Block spare_;
};

int LineStream::run() {
    if (!reserve(filling(), kBlockSize))
        return 1;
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
    if ((cut > 0 && !handIn(cut, false)) || !writeAll())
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
        if (block.size == block.capacity && !grow(block))
            return false;
        // A grown block is read a block's size at a time, so that past the end of its long
        // line it holds little of the next, which is carried over and held twice meanwhile.
        const size_t room = std::min(block.capacity - block.size, kBlockSize);
        const ssize_t got = ReadSome(input_, block.data + block.size, room);
        // A stop signal ends the reading where it stands; a line read in part is left out.
        if (StopSignal())
            return false;
        if (got <= 0) {
            readError = static_cast<int>(-got);
            return true;
        }
        block.size += got;
        bytesRead_ += got;
        // A short read may have emptied a pipe or a terminal: before the next read waits,
        // whatever has been answered goes out, so a program waiting for the answer to its
        // line gets it. A file or a busy pipe still gives blocks of full size.
        const bool full = block.size >= kBlockSize;
        const bool mayWait = static_cast<size_t>(got) < room && !InputPending(input_);
        if (mayWait && !full && workers_.threaded()) {
            // While the threads answer earlier blocks, a producer has time to write more:
            // the block goes on filling until they are done, their answers written as they
            // come, and is handed in only then, when no answer is left to write without it.
            bool inputCame;
            if (!answerUntilInputOrIdle(inputCame))
                return false;
            if (inputCame)
                continue;
        }
        if (full || mayWait) {
            const char* from = block.data + block.searched;
            const void* lf = memrchr(from, '\n', block.data + block.size - from);
            block.searched = block.size;
            // More input follows where the block is full, and is likely to where a pipe has
            // brought more than a block already in short reads.
            const bool moreToCome = full || bytesRead_ > kBlockSize;
            if (lf && !handIn(static_cast<const char*>(lf) - block.data + 1, moreToCome))
                return false;
        }
        if (mayWait) {
            // Its answer goes out before the next read waits; with threads, reading goes on
            // meanwhile as soon as more input is there.
            bool inputCame;
            if (workers_.threaded() ? !answerUntilInputOrIdle(inputCame) : !writeAll())
                return false;
        }
    }
}

// A line longer than the block so far: the block grows to hold it whole, once the lines
// before it are out of the way, as one thread has them before it reads on. It takes the spare
// buffer when that is larger, else grows by an eighth (a block at least), so that a line takes
// little more address space than its length. False when the run must stop.
bool LineStream::grow(Block& block) {
    const size_t wanted = block.capacity + std::max(block.capacity / 8, kBlockSize);
    if (!writeAll())
        return false;
    // Looked at only now: the blocks written may have given up the spare for want of memory.
    if (spare_.capacity >= wanted) {
        std::memcpy(spare_.data, block.data, block.size);
        spare_.size = block.size;
        spare_.searched = block.searched;
        block.swapBytes(spare_);
        spare_.release();
        return true;
    }
    return reserve(block, wanted);
}

// A written block that held a long line gives its buffer to the spare, or back to the
// system when the spare is as large, and takes a block's size again when it is next filled.
void LineStream::keepLargeBytes(Block& block) {
    if (block.capacity <= kBlockSize)
        return;
    Block unused;
    if (block.capacity > spare_.capacity) {
        unused.swapBytes(spare_);
        spare_.swapBytes(block);
    } else {
        unused.swapBytes(block);
    }
}

// Writes the answers of the blocks in flight as the threads give them, until input comes
// (inputCame) or every block is written; false when the run must stop.
bool LineStream::answerUntilInputOrIdle(bool& inputCame) {
    inputCame = false;
    for (;;) {
        if (!writeAnswered())
            return false;
        if (inFlight_ == 0 || !workers_.threaded())
            return true;
        if (workers_.waitForInputOrAnswer(input_)) {
            inputCame = true;
            return true;
        }
    }
}

// Makes room for capacity bytes in the block. When memory runs short, what the threads hold
// is given up: the spare, the threads and the blocks that hold no input first, then the
// blocks in flight but the newest keepInFlight, and one thread answers from then on, as with
// --jobs 1. False when the run must stop: memory ran out even so, or a write failed; either
// is reported.
bool LineStream::reserve(Block& block, size_t capacity, size_t keepInFlight) {
    if (block.reserve(capacity))
        return true;
    spare_.release();
    if (block.reserve(capacity))
        return true;
    dropThreads();
    // The blocks in flight are answered first, as one thread answers a block before it
    // makes room for the next.
    for (size_t i = 0; i < inFlight_; ++i)
        workers_.waitUntilAnswered(*ring_[(oldest_ + i) % ringSize_]);
    releaseIdle();
    if (block.reserve(capacity))
        return true;
    while (inFlight_ > keepInFlight)
        if (!writeOldest())
            return false;
    releaseIdle();
    if (block.reserve(capacity))
        return true;
    complainOutOfMemory(nextLine_);
    return false;
}

// Gives back the memory of the blocks that hold no input, that of the answers the block being
// filled had when it was last written, and the spare: what one thread would not hold once
// memory runs short.
void LineStream::releaseIdle() {
    spare_.release();
    for (std::unique_ptr<Block>& block : ring_)
        if (block->size == 0)
            block->release();
    filling().answers.release();
}

// Gives up the threads and what they hold: from here on the lines are answered on this
// thread, as with --jobs 1, in about the memory --jobs 1 has. The blocks in flight keep their
// lines, but not the answers made on the threads, which are made again as the blocks are
// written, lest they hold the memory that an earlier line lacked.
void LineStream::dropThreads() {
    jobs_ = 1;
    if (!workers_.threaded())
        return;
    workers_.stop();
    for (size_t i = 0; i < inFlight_; ++i) {
        Block& block = *ring_[(oldest_ + i) % ringSize_];
        block.answers.release();
        block.answered = false;
    }
}

// Hands the whole lines of the block being filled, up to cut, to be answered, as one block
// or more, and carries the bytes after them into the next block. The workers start with
// the first block that more input follows.
bool LineStream::handIn(size_t cut, bool moreToCome) {
    if (moreToCome && jobs_ > 1 && !workers_.threaded()) {
        // Nothing is in flight here: without the threads every block is written as soon as
        // it is handed in, so the block being filled keeps its place in the wider ring.
        // More threads than the blocks that can be in flight would only wait.
        workers_.start(std::min<int>(jobs_, ring_.size() - 1));
        if (workers_.threaded())
            ringSize_ = ring_.size();
        else
            jobs_ = 1;
    }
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
        if (inFlight_ + 2 > ringSize_ && !writeOldest())
            return false;
        size_t end;
        if (workers_.threaded() && block.capacity <= kBlockSize) {
            // The workers need the number of each block's first line before they start.
            const Lines lines = wholeLines(block.data + block.begin, block.data + cut, kBlockLines);
            end = block.end = lines.end - block.data;
            nextLine_ += lines.count;
            while (inFlight_ > 0 && inFlightCost_ + costOf(block) > inFlightBudget_)
                if (!writeOldest())
                    return false;
            workers_.submit(block);
        } else {
            // Answered here and now: the lines are counted, and held to the limit, as they
            // are answered. So is a long line with threads: it is in flight alone, the blocks
            // before it written, so this thread would only wait for a worker to answer it,
            // and it is in this processor's cache.
            if (!writeAll())
                return false;
            block.end = cut;
            workers_.answerHere(block);
            if (block.outOfMemoryLine && workers_.threaded()) {
                // What ran short may be what the threads hold: the block is answered again
                // without them now, before its end tells where the next block starts.
                dropThreads();
                releaseIdle();
                block.answers.release();
                workers_.answerHere(block);
            }
            end = block.end;
            nextLine_ += block.lineCount;
        }
        inFlightCost_ += costOf(block);
        ++inFlight_;

        Block& next = filling();
        const size_t rest = block.size - end;
        next.shrink(kBlockSize);
        if (!reserve(next, std::max(kBlockSize, rest), 1))
            return false;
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
    Block& block = *ring_[oldest_];
    workers_.waitUntilAnswered(block);
    if (block.outOfMemoryLine && workers_.threaded()) {
        // What ran short may be the memory the threads hold, not what the line needs: the
        // block is answered again without them, and without the blocks one thread would not
        // hold.
        dropThreads();
        releaseIdle();
        workers_.waitUntilAnswered(block);
    }
    const int error =
        block.answers.writeEach([this](std::string_view piece) { return output_.write(piece); });
    if (error) {
        if (error != LineOutput::kStopped)
            ComplainOf("write", error);
        return false;
    }
    if (block.outOfMemoryLine) {
        complainOutOfMemory(block.outOfMemoryLine);
        return false;
    }
    inFlightCost_ -= costOf(block);
    block.answers.clear();
    block.size = 0;
    // A block that held a long line gives its buffer up at once, not when its turn in the
    // ring comes round again.
    keepLargeBytes(block);
    oldest_ = (oldest_ + 1) % ringSize_;
    --inFlight_;
    if (ringSize_ > 2 && inFlight_ == 0 && !workers_.threaded())
        narrowRing();
    return true;
}

// Once the threads are given up and the blocks they held written, the ring is two blocks
// again, the one being filled first, and the others give back their memory: what remains
// is what --jobs 1 holds, the same two buffers used in turn.
void LineStream::narrowRing() {
    std::swap(ring_[0], ring_[oldest_]);
    oldest_ = 0;
    for (size_t i = 2; i < ring_.size(); ++i)
        ring_[i]->release();
    ringSize_ = 2;
}

bool LineStream::writeAnswered() {
    // Without the threads, a block left unanswered by them is answered as it is written.
    while (inFlight_ > 0 && (!workers_.threaded() || workers_.answered(*ring_[oldest_])))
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

int RunLineLoop(int input, int output, char separator, int jobs) {
    if (InputIsOutput(input, output)) {
        Complain("input file is output file");
        return 1;
    }
    // A pipe of a megabyte rather than 64 KB, where the system allows it: the producer is
    // woken a sixteenth as often, and a read brings a block's worth. Nothing but a pipe takes
    // it, and a pipe that keeps its size works as well, only slower.
    fcntl(input, F_SETPIPE_SZ, 1 << 20);
    return LineStream(input, output, separator, inFlightLimitsUnder(CgroupMemoryLimit(), jobs))
        .run();
}
