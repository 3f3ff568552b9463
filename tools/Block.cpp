/*
 * Holds a block's input in malloc memory and answers its lines in order. AnswerBlock stops at the
 * end, the line limit or failing memory, and records how far it got.
 */
#include "Block.h"

#include "Answer.h"

#include <cstdlib>
#include <cstring>
#include <new>

Block::~Block() {
    std::free(data);
}

bool Block::Reserve(size_t wanted) {
    if (wanted <= capacity)
        return true;
    // realloc moves a large block by remapping its pages, not by copying them, so growing
    // for a long line never holds the line twice.
    char* grown = static_cast<char*>(std::realloc(data, wanted));
    // A failed realloc leaves the old memory in place, still owned by data.
    if (!grown)
        return false;
    data = grown;
    capacity = wanted;
    return true;
}

void Block::Shrink(size_t wanted) {
    if (capacity <= wanted || size > wanted)
        return;
    if (char* shrunk = static_cast<char*>(std::realloc(data, wanted))) {
        data = shrunk;
        capacity = wanted;
    }
}

void AnswerBlock(Block& block, char separator) {
    const char* const end = block.data + block.end;
    long number = block.firstLine;
    LineFields fields;
    try {
        const char* line = block.data + block.begin;
        for (; line < end && number - block.firstLine < kBlockLines; ++number) {
            const char* lineEnd = SplitLine(line, end, fields);
            AnswerLine(fields, number, separator, block.answers);
            line = lineEnd == end ? end : lineEnd + 1;
        }
        // Stopped by the limit: end moves to the first unanswered line, which LineStream carries
        // into the next block.
        if (line < end)
            block.end = line - block.data;
    } catch (const std::bad_alloc&) {
        // number still names the failing line: with firstLine 100, failing on 103 gives a
        // lineCount of 3.
        block.outOfMemoryLine = number;
    }
    block.lineCount = number - block.firstLine;
}
