#pragma once

// The blocks handed in, written in the order of the input as they are answered.

#include "Block.h"
#include "CheckedIo.h"

#include <cstddef>
#include <memory>
#include <vector>

class BlockReader;
class Workers;

// The blocks form a ring: those handed in, oldest first, then the one being filled. The
// oldest is written as soon as it is answered, so answers leave in input order. Two blocks
// are in use until the threads start, and again once they are given up and what they held
// is written.
class OrderedWriter {
  public:
    enum class Written {
        Done,
        // Memory ran short on a line of the oldest block: the answers before it are written.
        Short,
        // A write failed (reported), or a stop signal came.
        Stopped,
    };

    // `blocks` in the ring, whose blocks in flight hold at most `budget` bytes together.
    OrderedWriter(int output, Workers& workers, BlockReader& reader, size_t blocks, size_t budget);

    Block& filling() { return *ring_[(oldest_ + inFlight_) % ringSize_]; }
    size_t inFlight() const { return inFlight_; }
    // The first line whose answer is not written.
    long nextUnwritten() const { return nextUnwritten_; }

    // Puts every block of the ring in use, as the threads start.
    void widen() { ringSize_ = ring_.size(); }
    // No block is left to fill once one more is handed in.
    bool full() const { return inFlight_ + 2 > ringSize_; }
    // The block would take what the blocks in flight hold beyond the budget.
    bool overBudget(const Block& block) const;
    // The block being filled is handed in: it is in flight until written.
    void add(Block& block);

    // Writes the oldest block in flight once it is answered.
    Written writeOldest();
    // Writes the blocks answered, oldest first, up to the first not answered.
    Written writeAnswered();
    Written writeAll();

    // Once the threads are given up: the blocks in flight forget the answers made on them,
    // to answer their lines again as they are written, one at a time.
    void unanswerInFlight();
    // Gives back the memory of the blocks that hold no input, that of the answers the block
    // being filled had when it was last written too.
    void releaseIdle();

  private:
    void narrow();

    LineOutput output_;
    Workers& workers_;
    BlockReader& reader_;
    std::vector<std::unique_ptr<Block>> ring_;
    size_t ringSize_ = 2;
    size_t oldest_ = 0;
    size_t inFlight_ = 0;
    size_t inFlightCost_ = 0;
    const size_t budget_;
    long nextUnwritten_ = 1;
};
