#pragma once

#include "Answers.h"

#include <cstddef>

// A block answers at most this many lines, which bounds its answers too: a block of short
// lines (empty ones, say) would otherwise give answers many times its size.
constexpr long kBlockLines = 16384;

// A stretch of standard input read in one go, the whole lines in it answered together.
// Its bytes are held in memory of its own (malloc), which can grow in place for a long
// line and reports running out instead of throwing.
struct Block {
    Block() = default;
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    ~Block();

    // Makes room for at least capacity bytes; false when there is no memory for it.
    bool Reserve(size_t capacity);
    // Gives back memory beyond capacity, when holding no more than that.
    void Shrink(size_t capacity);

    char* data = nullptr;
    size_t size = 0;
    size_t capacity = 0;
    // No LF before this offset: the search for the end of the last line starts here.
    size_t searched = 0;

    // The lines to answer, [begin, end), the number of the first of them, and how many
    // were answered: at most kBlockLines, end then moved to the end of the last.
    size_t begin = 0;
    size_t end = 0;
    long firstLine = 0;
    long lineCount = 0;

    Answers answers;
    // The line that memory ran out on; answers holds those of the lines before it.
    long outOfMemoryLine = 0;
    bool answered = false;
};

// Answers the block's lines, at most kBlockLines, into its answers.
void AnswerBlock(Block& block, char separator);
