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
class Answers {
  public:
    // Appends one line, LF added.
    void AddLine(std::string_view text);
    // Appends the failure's FailureLine, LF added.
    template <class Failure> void AddFailure(Failure&& failure) {
        if (failure.Message().size() < kLongMessage)
            return AddLine(failure.ClassName(), kFailureLineJoin, failure.Message());
        auto kept = std::make_unique<std::decay_t<Failure>>(std::forward<Failure>(failure));
        const std::string_view name = kept->ClassName();
        reserve(name.size() + kFailureLineJoin.size() + 1);
        long_.push_back({text_.size() + name.size() + kFailureLineJoin.size(), std::move(kept)});
        text_.append(name).append(kFailureLineJoin) += '\n';
    }

    void Clear();

    // Calls write(piece) on the text in order, without allocating, and stops at the first
    // nonzero result, which it gives back; 0 when every call gave 0.
    template <class Write> int WriteEach(Write write) const {
        size_t start = 0;
        for (const LongFailure& f : long_) {
            if (int error = write(std::string_view(text_).substr(start, f.offset - start)))
                return error;
            if (int error = write(std::string_view(f.failure->Message())))
                return error;
            start = f.offset;
        }
        return write(std::string_view(text_).substr(start));
    }

  private:
    static constexpr size_t kLongMessage = 64 * 1024;
    static constexpr size_t kKeptCapacity = 4 * 1024 * 1024;

    void AddLine(std::string_view a, std::string_view b, std::string_view c);
    void reserve(size_t more);

    struct LongFailure {
        size_t offset;
        std::unique_ptr<Exception> failure;
    };
    std::string text_;
    std::vector<LongFailure> long_;
};
