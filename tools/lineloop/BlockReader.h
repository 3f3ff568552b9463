#pragma once

// Standard input cut into blocks of whole lines: the reads, the growth of a block for a line
// longer than one, the bytes after a block's last whole line carried into the next, and the
// byte order mark at the start of the input.

#include "Block.h"

#include <sys/types.h>

class BlockReader {
  public:
    explicit BlockReader(int input) : input_(input) {}

    // Reads more into the block, at most a block's size: the bytes read, 0 at the end of the
    // input, or -errno.
    ssize_t readInto(Block& block);
    // More than a block has come: more input is likely to follow.
    bool pastOneBlock() const { return bytesRead_ > kBlockSize; }
    // Where the last whole line read into the block ends, 0 when no line has ended yet.
    size_t lastLineEnd(Block& block);

    // Grows the full block for a line longer than it; false when there is no memory for it.
    bool grow(Block& block);
    // Takes the lines of the block up to cut, numbered from firstLine, as its lines to answer.
    void takeLines(Block& block, size_t cut, long firstLine);
    // Puts the bytes after the lines of `from` at the start of `to`, which holds a block's
    // size again; false when there is no memory for them.
    bool carryOver(const Block& from, Block& to);

    // A written block that held a long line gives its buffer to the spare, or back to the
    // system when the spare is as large, and takes a block's size again when next filled.
    void giveBack(Block& block);
    // Gives the spare back to the system: false when there was none.
    bool releaseSpare();

  private:
    const int input_;
    size_t bytesRead_ = 0;
    bool atStart_ = true;
    // The largest buffer a written block of a long line gave back, kept for the next long
    // line: its pages are then in memory already, where new ones would each be faulted in
    // and zeroed, which costs more than reading the line. One only, so that the memory held
    // stays that of the longest line. An answer that quotes a long line takes none of its
    // own: it is written from the block.
    Block spare_;
};
