#include "Failures.h"

namespace {

// The line of EConvertError around the field's text: its class name, then its message.
constexpr std::string_view kNotANumberLineStart = "EConvertError: '";
constexpr std::string_view kNotANumberAfter = "' is not a valid floating point value";
constexpr size_t kNotANumberMessageStart = std::string_view(EConvertError::kClassName).size() + 2;
static_assert(kNotANumberLineStart.starts_with(EConvertError::kClassName) &&
              kNotANumberLineStart.substr(kNotANumberMessageStart - 2) == ": '");

// The message is built in one string of its final size: a field may be as long as a whole
// input line, and a copy more of it would double what a failing line costs.
std::string notANumberMessage(std::string_view fieldText) {
    const std::string_view before = kNotANumberLineStart.substr(kNotANumberMessageStart);
    std::string message;
    message.reserve(before.size() + fieldText.size() + kNotANumberAfter.size());
    message.append(before).append(fieldText).append(kNotANumberAfter);
    return message;
}

} // namespace

EConvertError::EConvertError(std::string_view fieldText)
    : Exception(notANumberMessage(fieldText)) {}

std::array<std::string_view, 3> FailureLinePieces(const Exception& failure) {
    return {failure.ClassName(), ": ", failure.Message()};
}

std::string JoinedLine(const std::array<std::string_view, 3>& pieces) {
    std::string line;
    line.reserve(pieces[0].size() + pieces[1].size() + pieces[2].size());
    for (std::string_view piece : pieces)
        line.append(piece);
    return line;
}

std::string FailureLine(const Exception& failure) {
    return JoinedLine(FailureLinePieces(failure));
}

std::array<std::string_view, 3> NotANumberLinePieces(std::string_view fieldText) {
    return {kNotANumberLineStart, fieldText, kNotANumberAfter};
}
