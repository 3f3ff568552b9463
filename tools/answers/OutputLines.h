#pragma once

#include "Failures.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The output lines of a run of requests, kept until they are written. Every line goes in
// whole or not at all, so a failure to find memory never leaves a cut line. A failure whose
// message is long (it quotes a field that may be as long as the input line) is kept as the
// failure itself, not copied, so that a long line costs its length once more at most.
class OutputLines {
  public:
    // Appends one line, LF added.
    void add(std::string_view text);
    // Appends the failure's FailureLine, LF added.
    template <class Failure> void addFailure(Failure&& failure) {
        if (failure.Message().size() < kLongMessage)
            return add(FailureLinePieces(failure));
        reserve(1);
        long_.push_back({text_.size(),
                         std::make_unique<std::decay_t<Failure>>(std::forward<Failure>(failure))});
        text_ += '\n';
    }

    // Forgets the lines; keeps what memory one block of short lines needs.
    void clear();
    // Forgets the lines and gives back all their memory.
    void release();

    // Calls write(piece) on the text in order, without allocating, and stops at the first
    // nonzero result, which it gives back; 0 when every call gave 0.
    template <class Write> int writeEach(Write write) const {
        size_t start = 0;
        for (const LongFailure& f : long_) {
            if (int error = write(std::string_view(text_).substr(start, f.offset - start)))
                return error;
            for (std::string_view piece : FailureLinePieces(*f.failure))
                if (int error = write(piece))
                    return error;
            start = f.offset;
        }
        return write(std::string_view(text_).substr(start));
    }

  private:
    static constexpr size_t kLongMessage = 64 * 1024;
    static constexpr size_t kKeptCapacity = 1024 * 1024;

    void add(const std::array<std::string_view, 3>& pieces);
    void reserve(size_t more);

    // A failure whose line stands at offset, before the LF there.
    struct LongFailure {
        size_t offset;
        std::unique_ptr<Exception> failure;
    };
    std::string text_;
    std::vector<LongFailure> long_;
};
