#pragma once

#include "RequestMix.h"

#include <optional>
#include <stdexcept>
#include <string>

// The request written the obvious way on the C library, as the reference the core is
// measured against: strtold for each field, the formula in long double, printf's "%.15Lg".
// It reads and writes '.' only, and is not exact in the ways the core is; its failures
// are the same four, with the same messages, so it does the same work on a bad request.

enum class BaselineFailureKind { convert, zeroDivide, invalidOp, overflow };

class BaselineFailure : public std::runtime_error {
  public:
    BaselineFailure(BaselineFailureKind kind, const std::string& message)
        : std::runtime_error(message), kind(kind) {}
    BaselineFailureKind kind;
};

// The whole text as a number, or nothing when strtold stops before its end.
std::optional<long double> BaselineTextToNumber(const std::string& text);
std::string BaselineNumberToText(long double value);
std::string BaselineRequest(const RequestFields& fields);
