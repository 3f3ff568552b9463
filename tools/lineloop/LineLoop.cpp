#include "LineLoop.h"

#include "BlockReader.h"
#include "CheckedIo.h"
#include "Complaints.h"
#include "InputIsOutput.h"
#include "MemoryFallback.h"
#include "OrderedWriter.h"
#include "StopSignals.h"
#include "Workers.h"

#include <algorithm>
#include <fcntl.h>

namespace {

// The lines of standard input read in blocks (BlockReader), answered on the threads
// (Workers) and written in order (OrderedWriter).
class LineLoop {
  public:
    LineLoop(int input, int output, char separator, ThreadPlan plan, Workers& workers)
        : input_(input), reader_(input), workers_(workers),
          writer_(output, workers_, reader_, plan.blocks, plan.budget),
          fallback_(plan.threads, reader_, workers_, writer_) {
        workers_.beginRun(separator, plan.blocks);
    }
    // The threads put down the blocks they may be answering before the blocks go.
    ~LineLoop() { workers_.endRun(); }
    int run();

  private:
    bool readBlocks(int& readError);
    bool handInRead(Block& block, bool full, bool mayWait);
    bool handIn(size_t cut, bool moreToCome);
    bool answerUntilInputOrIdle(bool& inputCame);
    bool writeOldest() { return fallback_.written(writer_.writeOldest()); }
    bool writeAnswered() { return fallback_.written(writer_.writeAnswered()); }
    bool writeAll() { return fallback_.written(writer_.writeAll()); }

    const int input_;
    BlockReader reader_;
    Workers& workers_;
    OrderedWriter writer_;
    MemoryFallback fallback_;
    long nextLine_ = 1;
};

int LineLoop::run() {
    if (!fallback_.withMemory(0, [this] { return writer_.filling().reserve(kBlockSize); }))
        return 1;
    int readError = 0;
    if (!readBlocks(readError))
        return 1;
    // At the end of the input its last line needs no LF; after a read error a line
    // without one may be cut, and is left out.
    Block& last = writer_.filling();
    const size_t cut = readError ? reader_.lastLineEnd(last) : last.size;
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
bool LineLoop::readBlocks(int& readError) {
    for (;;) {
        Block& block = writer_.filling();
        if (block.size == block.capacity) {
            // A line longer than the block so far: the block grows to hold it whole, once the
            // lines before it are out of the way, as one thread has them before it reads on.
            if (!writeAll() || !fallback_.withMemory(0, [&] { return reader_.grow(block); }))
                return false;
        }
        const size_t room = std::min(block.capacity - block.size, kBlockSize);
        const ssize_t got = reader_.readInto(block);
        // A stop signal ends the reading where it stands; a line read in part is left out.
        if (StopSignal())
            return false;
        if (got <= 0) {
            readError = static_cast<int>(-got);
            return true;
        }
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
        if ((full || mayWait) && !handInRead(block, full, mayWait))
            return false;
    }
}

// Hands in the whole lines read into the block, full or with the input idle, and with the
// input idle writes their answers before the next read waits; with threads, reading goes on
// meanwhile as soon as more input is there. False when the run must stop.
bool LineLoop::handInRead(Block& block, bool full, bool mayWait) {
    // More input follows where the block is full, and is likely to where a pipe has brought
    // more than a block already in short reads.
    const size_t cut = reader_.lastLineEnd(block);
    if (cut > 0 && !handIn(cut, full || reader_.pastOneBlock()))
        return false;
    bool inputCame;
    return !mayWait || (workers_.threaded() ? answerUntilInputOrIdle(inputCame) : writeAll());
}

// Hands the whole lines of the block being filled, up to cut, to be answered, as one block
// or more, and carries the bytes after them into the next block. The threads start with the
// first block that more input follows.
bool LineLoop::handIn(size_t cut, bool moreToCome) {
    if (moreToCome)
        fallback_.startThreads();
    while (cut > 0) {
        if (writer_.full() && !writeOldest())
            return false;
        Block& block = writer_.filling();
        reader_.takeLines(block, cut, nextLine_);
        nextLine_ += block.lineCount;
        if (workers_.threaded() && block.capacity <= kBlockSize) {
            while (writer_.inFlight() > 0 && writer_.overBudget(block))
                if (!writeOldest())
                    return false;
            workers_.submit(block);
        } else {
            // Answered here and now; so is a long line with threads: it is in flight alone,
            // the blocks before it written, so this thread would only wait for a worker to
            // answer it, and it is in this processor's cache.
            if (!writeAll())
                return false;
            workers_.answerHere(block);
        }
        writer_.add(block);
        Block& next = writer_.filling();
        if (!fallback_.withMemory(1, [&] { return reader_.carryOver(block, next); }))
            return false;
        cut -= block.end;
        if (!writeAnswered())
            return false;
    }
    return true;
}

// Writes the answers of the blocks in flight as the threads give them, until input comes
// (inputCame) or every block is written; false when the run must stop.
bool LineLoop::answerUntilInputOrIdle(bool& inputCame) {
    inputCame = false;
    for (;;) {
        if (!writeAnswered())
            return false;
        if (writer_.inFlight() == 0 || !workers_.threaded())
            return true;
        if (workers_.waitForInputOrAnswer(input_)) {
            inputCame = true;
            return true;
        }
    }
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
    // The threads end with the run, after the blocks they answered are written.
    Workers workers;
    return RunLineLoop(input, output, separator, PlanThreads(jobs), workers);
}

int RunLineLoop(int input, int output, char separator, const ThreadPlan& plan, Workers& workers) {
    return LineLoop(input, output, separator, plan, workers).run();
}
