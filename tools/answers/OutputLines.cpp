/*
 * Builds the output as one text buffer plus a list of long quotes, each held by reference with the
 * offset where it belongs. Room is secured before anything is appended.
 */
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

void OutputLines::addPieces(const std::array<std::string_view, 3>& pieces) {
    reserve(pieces[0].size() + pieces[1].size() + pieces[2].size() + 1);
    for (std::string_view piece : pieces)
        text_.append(piece);
    text_ += '\n';
}

void OutputLines::addQuoting(const std::array<std::string_view, 3>& pieces) {
    if (pieces[1].size() < kLongQuote)
        return addPieces(pieces);
    // Room for all of it first, so that a failure to find memory adds nothing.
    reserve(pieces[0].size() + pieces[2].size() + 1);
    if (quoted_.size() == quoted_.capacity())
        quoted_.reserve(std::max<size_t>(4, 2 * quoted_.capacity()));
    text_.append(pieces[0]);
    // The offset is taken between the two appends: pieces of 7, 70000 and 5 bytes added to an
    // empty text give offset 7 and a text of 13 bytes.
    quoted_.push_back({text_.size(), pieces[1]});
    text_.append(pieces[2]) += '\n';
}

void OutputLines::clear() {
    // Clearing a string does not give back its memory, so a large buffer is swapped away.
    if (text_.capacity() > kKeptCapacity)
        std::string().swap(text_);
    text_.clear();
    quoted_.clear();
}

void OutputLines::release() {
    std::string().swap(text_);
    std::vector<Quote>().swap(quoted_);
}
