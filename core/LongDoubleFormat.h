#pragma once

#include <cfloat>

// LONG_DOUBLE_IS_X87 is 1 where long double is the x87 extended format (GCC and Clang on
// x86 and x86-64), 0 elsewhere (quad precision on ARM64 Linux, plain double on many others).
#if (defined(__i386__) || defined(__x86_64__)) && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define LONG_DOUBLE_IS_X87 1
#else
#define LONG_DOUBLE_IS_X87 0
#endif
