#pragma once

#include "ModelExtended.h"

#include <cstdint>

// v scaled by ten to the power n, the way both conversions scale: multiplied (n > 0) or
// divided (n < 0) in turn by the extended numbers nearest to 10^(m mod 32),
// 10^(32 ((m div 32) mod 16)) when that exponent is not zero and 10^(512 (m div 512)) when
// that is not zero, m = |n|, each step rounded; v itself when n = 0; zero when n <= -5120.
// Requires n < 5120.
ModelExtended ModelScaleByPowerOfTen(const ModelExtended& v, int64_t n);
