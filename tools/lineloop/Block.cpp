/*
 * Manages a block's mapped bytes and answers the lines in them. takeLines marks out a range of
 * whole lines, and AnswerBlock moves next through it, stopping early if memory runs out. It can
 * then be called again: after dropWritten it goes on from the line it stopped at, after unanswer
 * it starts again from begin.
 */
#include "Block.h"

#include "RequestAnswer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

Block::~Block() {
    release();
}

bool Block::reserve(size_t wanted) {
    if (wanted <= capacity)
        return true;
    const size_t page = sysconf(_SC_PAGESIZE);
    // Rounded up to whole pages: with pages of 4096 bytes, 5000 becomes 8192.
    wanted = (wanted + page - 1) / page * page;
    // A mapping grows by moving its pages, not by copying them, so growing for a long line
    // never holds the line twice.
    void* grown =
        data ? mremap(data, capacity, wanted, MREMAP_MAYMOVE)
             : mmap(nullptr, wanted, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // A failed mremap leaves the old mapping in place, so data and capacity still hold.
    if (grown == MAP_FAILED)
        return false;
    data = static_cast<char*>(grown);
    capacity = wanted;
    return true;
}

void Block::shrink(size_t wanted) {
    const size_t page = sysconf(_SC_PAGESIZE);
    wanted = (wanted + page - 1) / page * page;
    if (capacity <= wanted || size > wanted)
        return;
    if (munmap(data + wanted, capacity - wanted) == 0)
        capacity = wanted;
}

void Block::release() {
    if (data)
        munmap(data, capacity);
    data = nullptr;
    size = capacity = searched = 0;
    answers.release();
}

// The line range and the answers stay behind with each block.
void Block::swapBytes(Block& other) {
    std::swap(data, other.data);
    std::swap(size, other.size);
    std::swap(capacity, other.capacity);
    std::swap(searched, other.searched);
}

void Block::takeLines(size_t from, size_t cut, long first) {
    // A last line without an LF counts when it is within the limit.
    const char* line = data + from;
    const char* const to = data + cut;
    long count = 0;
    for (; count < kBlockLines && line != to; ++count) {
        // The first search skips the bytes known to hold no LF; the bound at to keeps the length
        // from going negative when searched lies beyond the cut.
        const char* const search = std::max(line, std::min<const char*>(data + searched, to));
        const void* lf = std::memchr(search, '\n', to - search);
        line = lf ? static_cast<const char*>(lf) + 1 : to;
    }
    begin = from;
    end = line - data;
    firstLine = first;
    lineCount = count;
    answered = false;
    // Sets next from begin, so it must follow the assignments above.
    unanswer();
}

void Block::unanswer() {
    answers.release();
    next = begin;
    answeredLines = 0;
    outOfMemoryLine = 0;
}

void Block::dropWritten() {
    begin = next;
    firstLine += answeredLines;
    lineCount -= answeredLines;
    answeredLines = 0;
    answers.release();
}

void AnswerBlock(Block& block, char separator) {
    const char* const end = block.data + block.end;
    const char* line = block.data + block.next;
    LineFields fields;
    block.outOfMemoryLine = 0;
    try {
        for (; line < end; ++block.answeredLines) {
            const char* lineEnd = SplitLine(line, end, fields);
            // If this throws, neither line nor answeredLines has moved, so next is left at the
            // start of the line that failed.
            AnswerLine(fields, block.firstLine + block.answeredLines, separator, block.answers);
            // A last line without an LF ends at end itself, which must not be stepped over.
            line = lineEnd == end ? end : lineEnd + 1;
        }
    } catch (const std::bad_alloc&) {
        block.outOfMemoryLine = block.firstLine + block.answeredLines;
    }
    block.next = line - block.data;
}
