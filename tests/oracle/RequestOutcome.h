#pragma once

#include <string>

// How a request ends: its result text, or the class and message of the failure it raises.
struct RequestOutcome {
    std::string failureClass; // empty when there is a result
    std::string text;         // the result text, or the failure's message

    // The line the command-line tool writes for it: the result, or "Class: message".
    std::string Line() const { return failureClass.empty() ? text : failureClass + ": " + text; }
    friend bool operator==(const RequestOutcome&, const RequestOutcome&) = default;
};
