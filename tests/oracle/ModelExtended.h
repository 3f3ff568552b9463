#pragma once

#include "ExtendedBits.h"

#include <mpfr.h>

#include <cstdint>
#include <string>

// An x87 extended number modelled on MPFR, independently of the processor: a 64-bit
// significand, the format's exponent range with gradual underflow, and every operation
// rounded to nearest, ties to even, then to the subnormal precision where it applies.
class ModelExtended {
  public:
    static constexpr mpfr_prec_t kSigBits = 64;

    ModelExtended();
    explicit ModelExtended(unsigned long a);
    ModelExtended(const ModelExtended& a);
    ModelExtended& operator=(const ModelExtended& a);
    ~ModelExtended();

    // Requires a canonical encoding (no unnormals or pseudo-denormals) of a value that is not
    // a NaN.
    static ModelExtended fromBits(ExtendedBits bits);
    // Exact: every double and every int64 is an extended number.
    static ModelExtended fromDouble(double a);
    static ModelExtended fromInt64(int64_t a);
    // The extended number nearest to 10^p; requires 10^p below the format's largest value.
    static ModelExtended nearestPowerOfTen(unsigned p);

    // A NaN, which only an invalid operation gives, as the processor's "indefinite" NaN.
    ExtendedBits toBits() const;
    // The bits as extendedHex writes them, the form a failing case is printed in.
    std::string hex() const;
    // The value in decimal with 21 significant digits, for people reading a failure.
    std::string decimal() const;

    friend ModelExtended operator+(const ModelExtended& a, const ModelExtended& b);
    friend ModelExtended operator-(const ModelExtended& a, const ModelExtended& b);
    friend ModelExtended operator*(const ModelExtended& a, const ModelExtended& b);
    friend ModelExtended operator/(const ModelExtended& a, const ModelExtended& b);
    ModelExtended operator-() const;
    ModelExtended abs() const;
    // Nearest integer, ties to even.
    ModelExtended roundToInteger() const;

    bool isZero() const { return mpfr_zero_p(v_) != 0; }
    bool isInf() const { return mpfr_inf_p(v_) != 0; }
    bool isNaN() const { return mpfr_nan_p(v_) != 0; }
    bool isNegative() const { return mpfr_signbit(v_) != 0; }
    // Requires a finite non-zero value: b with 2^b <= |a| < 2^(b+1).
    long binaryExponent() const { return static_cast<long>(mpfr_get_exp(v_)) - 1; }
    // Requires finite operands: negative, zero or positive as a < b, a = b, a > b.
    friend int compare(const ModelExtended& a, const ModelExtended& b) {
        return mpfr_cmp(a.v_, b.v_);
    }

    mpfr_srcptr get() const { return v_; }
    mpfr_ptr get() { return v_; }

  private:
    mpfr_t v_;
};

// A value rounded to double as a request does it: overflow when the magnitude is at least
// the point halfway between the largest double and 2^1024; otherwise the nearest double,
// ties to even, subnormals included.
struct ModelDouble {
    bool overflow;
    double value;
};
ModelDouble RoundToDouble(const ModelExtended& a);
