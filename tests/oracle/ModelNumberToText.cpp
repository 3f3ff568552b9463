/*
 * Writes a finite extended number as text by scaling its magnitude to an 18-digit integer,
 * rounding those digits to 15 in the string, and picking the fixed or scientific form from the
 * decimal exponent. The scaling and the string each round on their own, so merging the two stages
 * would change results.
 */
#include "ModelNumberToText.h"

#include "ModelScaling.h"

#include <gmp.h>

#include <stdexcept>

namespace {

constexpr int kDigits = 18;
constexpr int kShownDigits = 15;

// Floor of a / b for b > 0, whatever the sign of a.
long floorDiv(long a, long b) {
    // Integer division truncates toward zero, so a negative a is rounded down by hand:
    // floorDiv(-19728, 65536) is -((19728 + 65535) / 65536) = -1.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

std::string integerDigits(const ModelExtended& integer) {
    mpz_t z;
    mpz_init(z);
    mpfr_get_z(z, integer.get(), MPFR_RNDN);
    std::string digits(mpz_sizeinbase(z, 10) + 2, '\0');
    mpz_get_str(digits.data(), 10, z);
    digits.resize(digits.find('\0'));
    mpz_clear(z);
    return digits;
}

// The 18 digits of the magnitude and its decimal exponent E: |v| is close to 0.d1...d18 * 10^E.
struct EighteenDigits {
    std::string digits;
    long exponent;
};

EighteenDigits eighteenDigits(const ModelExtended& magnitude) {
    static const ModelExtended ten(10);
    static const ModelExtended upper = ModelExtended::nearestPowerOfTen(kDigits);
    static const ModelExtended lower = ModelExtended::nearestPowerOfTen(kDigits - 1);

    // 19728 / 65536 is log10(2) in 16-bit fixed point, as the format's rule fixes it.
    long exponent = floorDiv(magnitude.binaryExponent() * 19728, 65536) + 1;
    ModelExtended n = ModelScaleByPowerOfTen(magnitude, kDigits - exponent).roundToInteger();
    // The estimated exponent can be one too small: 10 has binary exponent 3, which gives exponent
    // 1 and n = 10^18, so n becomes 10^17 and the exponent 2.
    if (compare(n, upper) >= 0) {
        n = (n / ten).roundToInteger();
        ++exponent;
    }
    if (compare(n, lower) < 0) {
        n = n * ten;
        --exponent;
    }
    std::string digits = integerDigits(n);
    if (digits.size() != kDigits)
        throw std::logic_error("the scaled value has " + std::to_string(digits.size()) +
                               " digits, not 18: " + magnitude.hex());
    return {digits, exponent};
}

} // namespace

std::string ModelNumberToText(const ModelExtended& v, char separator) {
    if (v.isInf())
        throw std::invalid_argument("infinite value given to number to text");
    if (v.isZero())
        return "0";
    auto [all, exponent] = eighteenDigits(v.abs());

    std::string d = all.substr(0, kShownDigits);
    // Only the 16th digit decides, so a half goes away from zero and digits 17 and 18 are ignored.
    // A carry through 15 nines leaves "1" and raises the exponent.
    if (all[kShownDigits] >= '5') {
        int i = kShownDigits - 1;
        for (; i >= 0 && d[i] == '9'; --i)
            d[i] = '0';
        if (i >= 0) {
            ++d[i];
        } else {
            d = "1";
            ++exponent;
        }
    }
    while (d.size() > 1 && d.back() == '0')
        d.pop_back();

    std::string z = v.isNegative() ? "-" : "";
    long size = static_cast<long>(d.size());
    // The point stands before the first digit, so 10^15 has exponent 16 and becomes 1E15, while
    // 0.0001 has exponent -3 and stays fixed.
    if (exponent > 15 || exponent < -3) {
        z += d[0];
        if (size > 1)
            z += separator + d.substr(1);
        z += 'E';
        z += std::to_string(exponent - 1);
    } else if (exponent >= 1) {
        if (size <= exponent) {
            z += d + std::string(exponent - size, '0');
        } else {
            z += d.substr(0, exponent) + separator + d.substr(exponent);
        }
    } else {
        z += "0";
        z += separator;
        z += std::string(-exponent, '0') + d;
    }
    return z;
}
