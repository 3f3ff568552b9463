/*
 * Answers a request of five texts with the C library alone: each text is parsed, rounded to double
 * and put into a long double formula. BaselineRequestOutcome does the work and hands a failure
 * back as a value; BaselineRequest wraps it, giving the result as text or throwing. The numeric
 * value of a failure is also its index into the table of class names and messages.
 */
#include "Baseline.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <stdexcept>

std::optional<long double> BaselineTextToNumber(const char* text) {
    char* end = nullptr;
    const long double value = std::strtold(text, &end);
    // An empty text leaves end at its start, and "1.5x" leaves it at the x; both are refused.
    // Leading white space passes, since strtold skips it, but trailing white space does not.
    if (end == text || *end != '\0')
        return std::nullopt;
    return value;
}

std::string BaselineNumberToText(long double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15Lg", value);
    return text;
}

void BaselinePrintNumber(long double value) {
    std::printf("%.15Lg\n", value);
}

BaselineOutcome BaselineRequestOutcome(const char* const (&fields)[5]) {
    BaselineOutcome outcome{BaselineFailure::none, 0, 0};
    long double v[5];
    for (int i = 0; i < 5; ++i) {
        const std::optional<long double> read = BaselineTextToNumber(fields[i]);
        if (!read) {
            outcome.failure = BaselineFailure::convert;
            outcome.field = i;
            return outcome;
        }
        const double rounded = static_cast<double>(*read);
        // "1e400" becomes infinite as a double, and so does the text "inf"; both count as
        // overflow, and later fields are not read.
        if (std::isinf(rounded)) {
            outcome.failure = BaselineFailure::overflow;
            return outcome;
        }
        v[i] = rounded;
    }
    const long double x1 = v[0], x = v[1], x2 = v[2], y1 = v[3], y2 = v[4];
    const long double dy = y2 - y1;
    const long double dx = x2 - x1;
    // Tested before dividing, so that 0/0 is told apart from a nonzero dy over zero.
    if (dx == 0) {
        outcome.failure = dy == 0 ? BaselineFailure::invalidOp : BaselineFailure::zeroDivide;
        return outcome;
    }
    // With X1=0, X=5, X2=10, Y1=0, Y2=100 this is 100 - 100/10 * 5 = 50. A finite long double can
    // still become infinite here, hence the check that follows.
    outcome.result = static_cast<double>(y2 - dy / dx * (x2 - x));
    if (std::isinf(outcome.result))
        outcome.failure = BaselineFailure::overflow;
    return outcome;
}

std::string BaselineRequest(const char* const (&fields)[5]) {
    const BaselineOutcome outcome = BaselineRequestOutcome(fields);
    switch (outcome.failure) {
    case BaselineFailure::none:
        return BaselineNumberToText(outcome.result);
    case BaselineFailure::convert:
        throw std::runtime_error("'" + std::string(fields[outcome.field]) + "' " +
                                 BaselineMessage(outcome.failure));
    default:
        throw std::runtime_error(BaselineMessage(outcome.failure));
    }
}

namespace {

struct FailureText {
    const char* className;
    const char* message;
};

// In the order of BaselineFailure.
constexpr FailureText kFailureTexts[] = {
    {"", ""},
    {"EConvertError", "is not a valid floating point value"},
    {"EZeroDivide", "Floating point division by zero"},
    {"EInvalidOp", "Invalid floating point operation"},
    {"EOverflow", "Floating point overflow"},
};
// A failure added before overflow without its text stops the build here; overflow has to stay the
// last enumerator.
static_assert(std::size(kFailureTexts) == static_cast<size_t>(BaselineFailure::overflow) + 1);

} // namespace

const char* BaselineClassName(BaselineFailure failure) {
    return kFailureTexts[static_cast<size_t>(failure)].className;
}

const char* BaselineMessage(BaselineFailure failure) {
    return kFailureTexts[static_cast<size_t>(failure)].message;
}
