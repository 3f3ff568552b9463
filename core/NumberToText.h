#pragma once

#include "Extended.h"

#include <string>

// Writes a finite value with at most 15 significant digits: fixed form when the
// rounded value lies in [0.0001, 1E15), scientific form ("1,5E-300") otherwise.
// Zero of either sign is "0".
std::string NumberToText(Extended v, char separator);
