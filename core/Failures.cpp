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

std::string FailureLine(const Exception& failure) {
    std::string line(failure.ClassName());
    line.append(kFailureLineJoin).append(failure.Message());
    return line;
}
