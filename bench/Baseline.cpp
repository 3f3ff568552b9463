#include "Baseline.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::optional<long double> BaselineTextToNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const long double value = std::strtold(begin, &end);
    if (end == begin || *end != '\0')
        return std::nullopt;
    return value;
}

std::string BaselineNumberToText(long double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15Lg", value);
    return text;
}

namespace {

long double roundToDouble(long double value) {
    const double rounded = static_cast<double>(value);
    if (std::isinf(rounded))
        throw BaselineFailure(BaselineFailureKind::overflow, "Floating point overflow");
    return rounded;
}

long double readField(const std::string& text) {
    const std::optional<long double> value = BaselineTextToNumber(text);
    if (!value)
        throw BaselineFailure(BaselineFailureKind::convert,
                              "'" + text + "' is not a valid floating point value");
    return roundToDouble(*value);
}

} // namespace

std::string BaselineRequest(const RequestFields& fields) {
    const long double x1 = readField(fields[0]);
    const long double x = readField(fields[1]);
    const long double x2 = readField(fields[2]);
    const long double y1 = readField(fields[3]);
    const long double y2 = readField(fields[4]);
    const long double dy = y2 - y1;
    const long double dx = x2 - x1;
    if (dx == 0) {
        if (dy == 0)
            throw BaselineFailure(BaselineFailureKind::invalidOp,
                                  "Invalid floating point operation");
        throw BaselineFailure(BaselineFailureKind::zeroDivide, "Floating point division by zero");
    }
    return BaselineNumberToText(roundToDouble(y2 - dy / dx * (x2 - x)));
}
