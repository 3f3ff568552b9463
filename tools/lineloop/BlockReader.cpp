#include "BlockReader.h"

#include "CheckedIo.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

ssize_t BlockReader::readInto(Block& block) {
    // A grown block is read a block's size at a time, so that past the end of its long line
    // it holds little of the next, which is carried over and held twice meanwhile.
    const size_t room = std::min(block.capacity - block.size, kBlockSize);
    const ssize_t got = ReadSome(input_, block.data + block.size, room);
    if (got > 0) {
        block.size += got;
        bytesRead_ += got;
    }
    return got;
}

size_t BlockReader::lastLineEnd(Block& block) {
    const char* from = block.data + block.searched;
    const void* lf = memrchr(from, '\n', block.data + block.size - from);
    // Where a line has ended, what was searched before still holds no LF: the first line's
    // end is looked for from there, a long line's bytes not looked through again.
    if (!lf) {
        block.searched = block.size;
        return 0;
    }
    return static_cast<const char*>(lf) - block.data + 1;
}

// It takes the spare buffer when that is larger, else grows by an eighth (a block at
// least), so that a line takes little more address space than its length.
bool BlockReader::grow(Block& block) {
    const size_t wanted = block.capacity + std::max(block.capacity / 8, kBlockSize);
    if (spare_.capacity < wanted)
        return block.reserve(wanted);
    std::memcpy(spare_.data, block.data, block.size);
    spare_.size = block.size;
    spare_.searched = block.searched;
    block.swapBytes(spare_);
    spare_.release();
    return true;
}

void BlockReader::takeLines(Block& block, size_t cut, long firstLine) {
    size_t begin = 0;
    if (atStart_) {
        // A spreadsheet's export may begin with a UTF-8 byte order mark.
        if (std::string_view(block.data, cut).starts_with(kByteOrderMark))
            begin = kByteOrderMark.size();
        atStart_ = false;
    }
    block.takeLines(begin, cut, firstLine);
}

bool BlockReader::carryOver(const Block& from, Block& to) {
    const size_t rest = from.size - from.end;
    to.shrink(kBlockSize);
    if (!to.reserve(std::max(kBlockSize, rest)))
        return false;
    std::memcpy(to.data, from.data + from.end, rest);
    to.size = rest;
    // Searched again: past a block's count of lines they may hold whole lines.
    to.searched = 0;
    return true;
}

void BlockReader::giveBack(Block& block) {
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

bool BlockReader::releaseSpare() {
    const bool held = spare_.capacity > 0;
    spare_.release();
    return held;
}
