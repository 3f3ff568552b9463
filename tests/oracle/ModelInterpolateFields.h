#pragma once

#include <string>
#include <string_view>

// How a request ends: its result text, or the class and message of the failure it raises.
struct ModelOutcome {
    std::string failureClass; // empty when there is a result
    std::string text;         // the result text, or the failure's message

    // The line the command-line tool writes for it: the result, or "Class: message".
    std::string Line() const { return failureClass.empty() ? text : failureClass + ": " + text; }
    friend bool operator==(const ModelOutcome&, const ModelOutcome&) = default;
};

// Y = Y2 - (Y2 - Y1) / (X2 - X1) * (X2 - X) from the five field texts, worked as a request
// works it: each field read and rounded to double in the order X1, X, X2, Y1, Y2, the formula
// in extended precision in that order, the result rounded to double and written.
ModelOutcome ModelInterpolateFields(std::string_view x1, std::string_view x, std::string_view x2,
                                    std::string_view y1, std::string_view y2, char separator);
