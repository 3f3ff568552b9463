#include "OrderedWriter.h"

#include "BlockReader.h"
#include "Complaints.h"
#include "Workers.h"

#include <span>
#include <string_view>
#include <utility>

namespace {

size_t costOf(const Block& block) {
    return block.capacity + (block.end - block.begin) + kBlockAnswerAllowance;
}

} // namespace

OrderedWriter::OrderedWriter(int output, Workers& workers, BlockReader& reader, size_t blocks,
                             size_t budget)
    : output_(output), workers_(workers), reader_(reader), ring_(blocks), budget_(budget) {
    for (std::unique_ptr<Block>& block : ring_)
        block = std::make_unique<Block>();
}

bool OrderedWriter::overBudget(const Block& block) const {
    return inFlightCost_ + costOf(block) > budget_;
}

void OrderedWriter::add(Block& block) {
    inFlightCost_ += costOf(block);
    ++inFlight_;
}

// A block whose answer ran short of memory part-way is written as far as it is answered,
// then answered on from the line it ran short on, here, with the memory of the answers
// written given back: a line at a time at worst, and Short only when a line finds no memory
// for its answer alone.
OrderedWriter::Written OrderedWriter::writeOldest() {
    Block& block = *ring_[oldest_];
    workers_.waitUntilAnswered(block);
    for (bool answeredHere = false;; answeredHere = true) {
        const bool progressed = block.answeredLines > 0;
        const int error = block.answers.writeEach(
            [this](std::span<const std::string_view> pieces) { return output_.write(pieces); });
        if (error) {
            if (error != LineOutput::kStopped)
                ComplainOf("write", error);
            return Written::Stopped;
        }
        if (!block.outOfMemoryLine)
            break;
        block.dropWritten();
        nextUnwritten_ = block.firstLine;
        if (!progressed && answeredHere)
            return Written::Short;
        workers_.answerHere(block);
    }
    nextUnwritten_ = block.firstLine + block.lineCount;
    inFlightCost_ -= costOf(block);
    block.answers.clear();
    block.size = 0;
    // A block that held a long line gives its buffer up at once, not when its turn in the
    // ring comes round again; so does every block once the threads are given up.
    reader_.giveBack(block);
    if (ringSize_ > 2 && !workers_.threaded())
        block.release();
    oldest_ = (oldest_ + 1) % ringSize_;
    --inFlight_;
    if (ringSize_ > 2 && inFlight_ == 0 && !workers_.threaded())
        narrow();
    return Written::Done;
}

// Once the threads are given up and the blocks they held written, the ring is two blocks
// again, the one being filled first, and the others give back their memory: what remains
// is what --jobs 1 holds, the same two buffers used in turn.
void OrderedWriter::narrow() {
    std::swap(ring_[0], ring_[oldest_]);
    oldest_ = 0;
    for (size_t i = 2; i < ring_.size(); ++i)
        ring_[i]->release();
    ringSize_ = 2;
}

OrderedWriter::Written OrderedWriter::writeAnswered() {
    // Without the threads, a block left unanswered by them is answered as it is written.
    while (inFlight_ > 0 && (!workers_.threaded() || workers_.answered(*ring_[oldest_])))
        if (const Written written = writeOldest(); written != Written::Done)
            return written;
    return Written::Done;
}

OrderedWriter::Written OrderedWriter::writeAll() {
    while (inFlight_ > 0)
        if (const Written written = writeOldest(); written != Written::Done)
            return written;
    return Written::Done;
}

void OrderedWriter::unanswerInFlight() {
    for (size_t i = 0; i < inFlight_; ++i) {
        Block& block = *ring_[(oldest_ + i) % ringSize_];
        block.unanswer();
        block.answered = false;
    }
}

void OrderedWriter::releaseIdle() {
    for (std::unique_ptr<Block>& block : ring_)
        if (block->size == 0)
            block->release();
    filling().answers.release();
}
