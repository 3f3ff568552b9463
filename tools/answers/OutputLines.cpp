#include "OutputLines.h"

#include <algorithm>

void OutputLines::reserve(size_t more) {
    if (text_.capacity() - text_.size() < more)
        text_.reserve(std::max(text_.size() + more, 2 * text_.capacity()));
}

void OutputLines::add(std::string_view text) {
    reserve(text.size() + 1);
    text_.append(text) += '\n';
}

void OutputLines::add(const std::array<std::string_view, 3>& pieces) {
    reserve(pieces[0].size() + pieces[1].size() + pieces[2].size() + 1);
    for (std::string_view piece : pieces)
        text_.append(piece);
    text_ += '\n';
}

void OutputLines::clear() {
    if (text_.capacity() > kKeptCapacity)
        std::string().swap(text_);
    text_.clear();
    long_.clear();
}

void OutputLines::release() {
    std::string().swap(text_);
    std::vector<LongFailure>().swap(long_);
}
