#pragma once

#include "ModelExtended.h"

#include <string>

// A finite value written with at most 15 significant digits, in fixed or scientific form,
// with the given decimal separator.
std::string ModelNumberToText(const ModelExtended& v, char separator);
