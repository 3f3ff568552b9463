#pragma once

#include <cstddef>

// The address space the program may still map under its limit (ulimit -v): the limit less
// what is mapped now. As good as no bound (SIZE_MAX) where there is no limit, or where what
// is mapped cannot be read.
size_t AddressSpaceLeft();
