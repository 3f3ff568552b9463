#pragma once

#include <optional>
#include <string>

// The request written the obvious way on the C library, the one reference the core and the
// command-line tool are timed against: strtold for each field, rounded to double, the formula
// in long double, printf's "%.15Lg". It reads '.' only and is not exact in the ways the core
// is; it fails on the same requests with the same four failures, so it does the same work.

enum class BaselineFailure { none, convert, zeroDivide, invalidOp, overflow };

struct BaselineOutcome {
    BaselineFailure failure;
    int field;     // for convert: the field that is no number
    double result; // without a failure
};

// The fields in the order X1, X, X2, Y1, Y2, read in that order, stopping at the first failure.
// As the core offers it, in two forms: the result text or a std::runtime_error thrown with the
// failure's message, as the window calls the request; or the outcome, for a caller answering
// requests in bulk.
std::string BaselineRequest(const char* const (&fields)[5]);
BaselineOutcome BaselineRequestOutcome(const char* const (&fields)[5]);

// The whole text as a number, or nothing when strtold stops before its end.
std::optional<long double> BaselineTextToNumber(const char* text);
// value as "%.15Lg", as a string or as a line on standard output; the command-line baseline
// prints its results without the string between.
std::string BaselineNumberToText(long double value);
void BaselinePrintNumber(long double value);

// The class name the core gives the same failure ("EZeroDivide"), and its message; the message
// of convert follows the quoted field ("'1.5x' is not a valid floating point value"). Both ""
// for none.
const char* BaselineClassName(BaselineFailure failure);
const char* BaselineMessage(BaselineFailure failure);
