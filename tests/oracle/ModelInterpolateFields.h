#pragma once

#include "InterpolateFields.h"

#include <string_view>

// Y = Y2 - (Y2 - Y1) / (X2 - X1) * (X2 - X) from the five field texts, worked as a request
// works it: each field read and rounded to double in the order X1, X, X2, Y1, Y2, the formula
// in extended precision in that order, the result rounded to double and written. The outcome
// is the core's type, so that both sides are compared by the same OutcomeLine; nothing of
// the core's arithmetic is used.
InterpolationOutcome ModelInterpolateFields(std::string_view x1, std::string_view x,
                                            std::string_view x2, std::string_view y1,
                                            std::string_view y2, char separator);
