#include "Answers.h"

#include <algorithm>

void Answers::reserve(size_t more) {
    if (text_.capacity() - text_.size() < more)
        text_.reserve(std::max(text_.size() + more, 2 * text_.capacity()));
}

void Answers::AddLine(std::string_view text) {
    reserve(text.size() + 1);
    text_.append(text) += '\n';
}

void Answers::AddLine(std::string_view a, std::string_view b, std::string_view c) {
    reserve(a.size() + b.size() + c.size() + 1);
    text_.append(a).append(b).append(c) += '\n';
}

void Answers::Clear() {
    // What one block of short lines needs is kept for the next; more is given back.
    if (text_.capacity() > kKeptCapacity)
        std::string().swap(text_);
    text_.clear();
    long_.clear();
}
