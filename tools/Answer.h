#pragma once

#include "Answers.h"

#include <array>
#include <string_view>

constexpr int kFieldCount = 5;

// The texts of X1, X, X2, Y1 and Y2.
using RequestFields = std::array<std::string_view, kFieldCount>;

// Adds the answer to one request: the result, or the failure as "ClassName: message".
// True when the request gave a result. The same answer serves the request given as
// arguments and each line of standard input.
bool AnswerRequest(const RequestFields& fields, char separator, Answers& answers);

// Adds the answer to line `number` (counting from 1) of standard input, given without its
// LF: a CR at its end is dropped, and a line that does not hold five TAB-separated fields
// is answered with what is wrong with it.
void AnswerLine(std::string_view line, long number, char separator, Answers& answers);
