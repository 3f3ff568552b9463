#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Five field texts in the window's order: X1, X, X2, Y1, Y2.
using RequestFields = std::array<std::string, 5>;

// A fixed mix of requests as users and scripts send them, the same for every run with the
// same seed: mostly short decimals, some long digit strings and scientific notation, and
// one request in five failing (a malformed field, X1 = X2, an input or a result too large
// for a double). The texts use '.' as the separator and only forms that strtold reads the
// same way, so a strtold-based baseline fails on exactly the same requests.
std::vector<RequestFields> RequestMix(size_t count, uint64_t seed = 20240601);
