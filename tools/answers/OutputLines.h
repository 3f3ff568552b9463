#pragma once

#include "Failures.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The output lines of a run of requests, kept until they are written. Every line goes in
// whole or not at all, so a failure to find memory never leaves a cut line. A long piece of
// the input that a line quotes (a field that is no number, as long as the input line may be)
// is kept where it lies in the input, not copied, so that a long line costs no memory and no
// pass over its bytes for its answer.
class OutputLines {
  public:
    // Appends one line, LF added.
    void add(std::string_view text);
    // Appends the failure's FailureLine, LF added.
    void addFailure(const Exception& failure) { addPieces(FailureLinePieces(failure)); }
    // Appends the line made of the pieces, LF added, the middle one quoted from the input:
    // when long, it is kept where it lies, and must stay there until the lines are written.
    void addQuoting(const std::array<std::string_view, 3>& pieces);

    // Forgets the lines; keeps what memory one block of short lines needs.
    void clear();
    // Forgets the lines and gives back all their memory.
    void release();

    // Calls write(pieces) on the text in order, a span of pieces at a time, without
    // allocating, and stops at the first nonzero result, which it gives back; 0 when every
    // call gave 0. Each span but an empty one ends on a line's end, so that a writer that looks
    // for the last LF written finds it at once, and never looks through a quoted piece for it.
    template <class Write> int writeEach(Write write) const {
        std::array<std::string_view, kPiecesWritten> pieces;
        const std::string_view text = text_;
        size_t start = quoted_.empty() ? text.size() : quoted_.front().offset;
        pieces[0] = text.substr(0, start);
        size_t count = 1;
        for (size_t i = 0; i < quoted_.size(); ++i) {
            if (count + 2 > pieces.size()) {
                if (int error = write(std::span<const std::string_view>(pieces.data(), count)))
                    return error;
                count = 0;
            }
            const size_t end = i + 1 < quoted_.size() ? quoted_[i + 1].offset : text.size();
            pieces[count++] = quoted_[i].text;
            pieces[count++] = text.substr(start, end - start);
            start = end;
        }
        return write(std::span<const std::string_view>(pieces.data(), count));
    }

  private:
    static constexpr size_t kLongQuote = 64 * 1024;
    static constexpr size_t kKeptCapacity = 1024 * 1024;
    static constexpr size_t kPiecesWritten = 64;

    void addPieces(const std::array<std::string_view, 3>& pieces);
    void reserve(size_t more);

    // A quoted piece of the input, which stands at offset in the text.
    struct Quote {
        size_t offset;
        std::string_view text;
    };
    std::string text_;
    std::vector<Quote> quoted_;
};
