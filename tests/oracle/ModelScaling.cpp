/*
 * Multiplies or divides by up to three precomputed powers of ten, rounding after each step, so the
 * order of the steps is part of the result.
 */
#include "ModelScaling.h"

#include <array>
#include <stdexcept>

namespace {

template <size_t Count> std::array<ModelExtended, Count> nearestPowers(unsigned step) {
    std::array<ModelExtended, Count> powers;
    for (size_t i = 0; i < Count; ++i)
        powers[i] = ModelExtended::nearestPowerOfTen(static_cast<unsigned>(i) * step);
    return powers;
}

} // namespace

ModelExtended ModelScaleByPowerOfTen(const ModelExtended& v, int64_t n) {
    static const auto ones = nearestPowers<32>(1);
    static const auto thirtyTwos = nearestPowers<16>(32);
    static const auto fiveTwelves = nearestPowers<10>(512);

    if (n >= 5120)
        throw std::invalid_argument("scaling by 10^5120 or more");
    if (n == 0)
        return v;
    if (n <= -5120)
        return ModelExtended();
    // The range checks above keep the negation from overflowing and m / 512 at 9 or less, the last
    // index of fiveTwelves. For m = 1000 the parts are 8, 15 * 32 = 480 and 512.
    int64_t m = n < 0 ? -n : n;
    auto apply = [n](const ModelExtended& a, const ModelExtended& factor) {
        return n > 0 ? a * factor : a / factor;
    };
    ModelExtended z = apply(v, ones[m % 32]);
    if (int64_t k = (m / 32) % 16; k != 0)
        z = apply(z, thirtyTwos[k]);
    if (int64_t j = m / 512; j != 0)
        z = apply(z, fiveTwelves[j]);
    return z;
}
