#pragma once

#include "Failures.h"

#include <string>
#include <string_view>
#include <variant>

// The value at X of the line through (X1, Y1) and (X2, Y2), from the five field texts,
// as the text to show: Y = Y2 - (Y2 - Y1) / (X2 - X1) * (X2 - X), worked in extended
// precision in exactly that order. The fields are read in the order of the arguments,
// each rounded to double before the next is looked at.
// Throws EConvertError for a text that is not a number, EOverflow for an input or a result
// beyond the double range, EZeroDivide when X1 = X2 and EInvalidOp when also Y1 = Y2.
std::string InterpolateFields(std::string_view x1, std::string_view x, std::string_view x2,
                              std::string_view y1, std::string_view y2, char decimalSeparator);

// A field whose text is not a number, viewed where it lies: the EConvertError it stands for,
// before its message is built (NotANumberLinePieces gives its line), so that a caller quoting
// a field of megabytes writes it from where it lies rather than from a copy.
struct NotANumber {
    std::string_view fieldText;
};

// The result text, or the failure that InterpolateFields throws, EConvertError given as the
// field that is no number.
using InterpolationOutcome =
    std::variant<std::string, NotANumber, EZeroDivide, EInvalidOp, EOverflow>;

// The same request with its failure given back instead of thrown, for a caller answering
// requests in bulk: a throw costs microseconds, more than the whole request otherwise.
InterpolationOutcome InterpolateFieldsOutcome(std::string_view x1, std::string_view x,
                                              std::string_view x2, std::string_view y1,
                                              std::string_view y2, char decimalSeparator);

// The result text, or the failure as its FailureLine.
std::string OutcomeLine(InterpolationOutcome outcome);
