#pragma once

#include "LongDoubleFormat.h"

// The one extended type every calculation of the core goes through: the processor's own
// format where long double is x87 extended, else the software model of it. Defining
// PORTABLE_EXTENDED (the CMake option of that name) takes the model on any platform.
#if LONG_DOUBLE_IS_X87 && !defined(PORTABLE_EXTENDED)
#include "X87Extended.h"
using Extended = X87Extended;
#else
#include "SoftExtended.h"
using Extended = SoftExtended;
#endif
