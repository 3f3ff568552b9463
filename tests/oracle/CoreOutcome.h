#pragma once

#include "RequestOutcome.h"

#include <string_view>

// The core's InterpolateFields, with the failure it raises told apart by the type it is
// caught as rather than by the name it gives itself.
RequestOutcome CoreOutcome(std::string_view x1, std::string_view x, std::string_view x2,
                           std::string_view y1, std::string_view y2, char separator);
