#pragma once

// A stretch of standard input read in one go, and the answers to the whole lines in it.

#include "OutputLines.h"

#include <cstddef>

// The program's blocks. The fuzzer builds the loop with smaller ones, so that its inputs go
// past many of them, and past their lines, at a small part of the cost.
constexpr size_t kProgramBlockSize = 256 * 1024;
#ifndef LINE_LOOP_BLOCK_SIZE
#define LINE_LOOP_BLOCK_SIZE kProgramBlockSize
#endif
#ifndef LINE_LOOP_BLOCK_LINES
#define LINE_LOOP_BLOCK_LINES 16384
#endif

// Input is read in blocks of about this size; a line longer than that grows its block.
constexpr size_t kBlockSize = LINE_LOOP_BLOCK_SIZE;

// A block answers at most this many lines, which bounds its answers too: a block of short
// lines (empty ones, say) would otherwise give answers many times its size.
constexpr long kBlockLines = LINE_LOOP_BLOCK_LINES;

// What a block's answers may take beyond its own bytes: the answer to an empty line is some
// sixty bytes.
constexpr size_t kBlockAnswerAllowance = kBlockLines * 64;

// Its bytes are held in pages mapped for it alone, which grow by remapping, never copied
// nor held twice, for a long line, and report running out instead of throwing.
struct Block {
    Block() = default;
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    ~Block();

    // Makes room for at least capacity bytes; false when there is no memory for it.
    bool reserve(size_t capacity);
    // Gives back memory beyond capacity, when holding no more than that.
    void shrink(size_t capacity);
    // Gives back all its memory, that of its answers too.
    void release();
    // Trades bytes, size and capacity with the other block: a buffer passed on whole.
    void swapBytes(Block& other);

    // Takes the whole lines from begin up to cut, at most kBlockLines of them, numbered from
    // firstLine, as the lines to answer.
    void takeLines(size_t begin, size_t cut, long firstLine);
    // Forgets what was answered, to answer the lines again from the first not written.
    void unanswer();
    // Once the answers so far are written: the lines left are those not yet answered.
    void dropWritten();

    char* data = nullptr;
    size_t size = 0;
    size_t capacity = 0;
    // No LF before this offset: the searches for the end of the last line and of the first
    // start here, so that the bytes of a long line are looked through for its end once.
    size_t searched = 0;

    // The lines to answer, [begin, end), lineCount of them, the first numbered firstLine.
    size_t begin = 0;
    size_t end = 0;
    long firstLine = 0;
    long lineCount = 0;

    // How far they are answered: the lines in [begin, next), answeredLines of them.
    size_t next = 0;
    long answeredLines = 0;
    OutputLines answers;
    // The line that memory ran out on, where next stands; 0 when every line is answered.
    long outOfMemoryLine = 0;
    bool answered = false;
};

// Answers the block's lines from the first not answered, into its answers. When memory
// runs out, the answers hold those of the lines before the one it ran out on.
void AnswerBlock(Block& block, char separator);
