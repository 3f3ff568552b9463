#include "Failures.h"

namespace {

// The message is built in one string of its final size: a field may be as long as a whole
// input line, and a copy more of it would double what a failing line costs.
std::string notANumberMessage(std::string_view fieldText) {
    constexpr std::string_view before = "'";
    constexpr std::string_view after = "' is not a valid floating point value";
    std::string message;
    message.reserve(before.size() + fieldText.size() + after.size());
    message.append(before).append(fieldText).append(after);
    return message;
}

} // namespace

EConvertError::EConvertError(std::string_view fieldText)
    : Exception(notANumberMessage(fieldText)) {}

std::array<std::string_view, 3> FailureLinePieces(const Exception& failure) {
    return {failure.ClassName(), ": ", failure.Message()};
}

std::string FailureLine(const Exception& failure) {
    const auto pieces = FailureLinePieces(failure);
    std::string line;
    line.reserve(pieces[0].size() + pieces[1].size() + pieces[2].size());
    for (std::string_view piece : pieces)
        line.append(piece);
    return line;
}
