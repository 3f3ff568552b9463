#pragma once

#include "OutputLines.h"
#include "SplitLine.h"

// Adds the answer to one request: the result, or the failure as "ClassName: message".
// True when the request gave a result. The same answer serves the request given as
// arguments and each line of standard input. A long field it quotes is kept where it lies,
// so the fields' text must stay until the answer is written.
bool AnswerRequest(const FieldTexts& fields, char separator, OutputLines& out);

// Adds the answer to line `number` (counting from 1) of standard input, given as its
// fields: a line that does not hold five is answered with what is wrong with it.
void AnswerLine(const LineFields& line, long number, char separator, OutputLines& out);
