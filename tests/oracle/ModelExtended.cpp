#include "ModelExtended.h"

#include "BitsHex.h"

#include <gmp.h>

#include <cfloat>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr long kBias = 16383;
constexpr uint16_t kSignBit = 0x8000;
constexpr uint16_t kExpMask = 0x7fff;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;

// MPFR writes a value as m * 2^e with 0.5 <= m < 1. The largest finite extended number
// lies just below 2^(bias + 1); the smallest subnormal is 2^(1 - bias - 63), whose MPFR
// exponent is one more. mpfr_subnormalize then trims every result below 2^(1 - bias) to
// the bits the format keeps there.
constexpr mpfr_exp_t kX87Emax = kBias + 1;
constexpr mpfr_exp_t kX87Emin = 1 - kBias - (ModelExtended::kSigBits - 1) + 1;

// The same for IEEE double.
constexpr mpfr_prec_t kDoubleSigBits = DBL_MANT_DIG;
constexpr mpfr_exp_t kDoubleEmax = DBL_MAX_EXP;
constexpr mpfr_exp_t kDoubleEmin = DBL_MIN_EXP - DBL_MANT_DIG + 1;

void useRange(mpfr_exp_t emin, mpfr_exp_t emax) {
    if (mpfr_get_emin() != emin)
        mpfr_set_emin(emin);
    if (mpfr_get_emax() != emax)
        mpfr_set_emax(emax);
}

void useX87Range() {
    useRange(kX87Emin, kX87Emax);
}

class Mpz {
  public:
    Mpz() { mpz_init(z_); }
    ~Mpz() { mpz_clear(z_); }
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;
    mpz_ptr get() { return z_; }

  private:
    mpz_t z_;
};

template <typename Op>
ModelExtended rounded(Op op, const ModelExtended& a, const ModelExtended& b) {
    useX87Range();
    ModelExtended z;
    int t = op(z.get(), a.get(), b.get(), MPFR_RNDN);
    mpfr_subnormalize(z.get(), t, MPFR_RNDN);
    return z;
}

// 2^1024 - 2^970: halfway between the largest double and 2^1024, derived from the double
// format rather than written out.
const ModelExtended& doubleOverflowBound() {
    static const ModelExtended bound = [] {
        mpfr_t largest;
        mpfr_init2(largest, kDoubleSigBits);
        useRange(kDoubleEmin, kDoubleEmax);
        mpfr_set_inf(largest, 1);
        mpfr_nextbelow(largest);
        useX87Range();
        ModelExtended z;
        mpfr_ptr zp = z.get();
        mpfr_set_ui_2exp(zp, 1, kDoubleEmax, MPFR_RNDN);
        if (mpfr_add(zp, zp, largest, MPFR_RNDN) != 0 || mpfr_div_2ui(zp, zp, 1, MPFR_RNDN) != 0)
            throw std::logic_error("the double overflow bound is not exact in extended");
        mpfr_clear(largest);
        return z;
    }();
    return bound;
}

} // namespace

ModelExtended::ModelExtended() {
    mpfr_init2(v_, kSigBits);
    mpfr_set_zero(v_, 1);
}

ModelExtended::ModelExtended(unsigned long a) {
    mpfr_init2(v_, kSigBits);
    mpfr_set_ui(v_, a, MPFR_RNDN);
}

ModelExtended::ModelExtended(const ModelExtended& a) {
    mpfr_init2(v_, kSigBits);
    mpfr_set(v_, a.v_, MPFR_RNDN);
}

ModelExtended& ModelExtended::operator=(const ModelExtended& a) {
    mpfr_set(v_, a.v_, MPFR_RNDN);
    return *this;
}

ModelExtended::~ModelExtended() {
    mpfr_clear(v_);
}

ModelExtended ModelExtended::fromBits(ExtendedBits bits) {
    useX87Range();
    long exp = bits.signExp & kExpMask;
    bool integerBit = (bits.sig & kIntegerBit) != 0;
    ModelExtended z;
    if (exp == kExpMask) {
        if (bits.sig != kIntegerBit)
            throw std::invalid_argument("a NaN");
        mpfr_set_inf(z.v_, (bits.signExp & kSignBit) ? -1 : 1);
        return z;
    }
    if ((exp != 0) != integerBit)
        throw std::invalid_argument("not a canonical extended encoding");
    Mpz sig;
    mpz_import(sig.get(), 1, -1, sizeof bits.sig, 0, 0, &bits.sig);
    // A subnormal has the exponent of the smallest normal, without the integer bit.
    long unbiased = (exp == 0 ? 1 : exp) - kBias;
    mpfr_set_z_2exp(z.v_, sig.get(), unbiased - (kSigBits - 1), MPFR_RNDN);
    if (bits.signExp & kSignBit)
        mpfr_neg(z.v_, z.v_, MPFR_RNDN);
    return z;
}

ModelExtended ModelExtended::fromDouble(double a) {
    ModelExtended z;
    mpfr_set_d(z.v_, a, MPFR_RNDN);
    return z;
}

ModelExtended ModelExtended::nearestPowerOfTen(unsigned p) {
    useX87Range();
    ModelExtended z;
    int t = mpfr_ui_pow_ui(z.v_, 10, p, MPFR_RNDN);
    if (z.isInf())
        throw std::invalid_argument("power of ten beyond the extended range");
    mpfr_subnormalize(z.v_, t, MPFR_RNDN);
    return z;
}

ModelExtended ModelExtended::fromInt64(int64_t a) {
    ModelExtended z;
    static_assert(sizeof(long) == sizeof a, "a long holds every int64");
    mpfr_set_si(z.v_, a, MPFR_RNDN);
    return z;
}

ExtendedBits ModelExtended::toBits() const {
    if (isNaN())
        return {kIntegerBit | kIntegerBit >> 1, kSignBit | kExpMask};
    uint16_t sign = isNegative() ? kSignBit : 0;
    if (isZero())
        return {0, sign};
    if (isInf())
        return {kIntegerBit, static_cast<uint16_t>(sign | kExpMask)};
    Mpz sig;
    // v = sig * 2^scale with sig of exactly kSigBits bits.
    long scale = mpfr_get_z_2exp(sig.get(), v_);
    mpz_abs(sig.get(), sig.get());
    long exp = scale + (kSigBits - 1) + kBias;
    if (exp < 1) {
        // Subnormal: the exponent field is 0 and the significand keeps the bits above
        // 2^(1 - bias - 63); subnormalising has cleared the ones below.
        unsigned long shift = 1 - exp;
        if (mpz_scan1(sig.get(), 0) < shift)
            throw std::logic_error("subnormal with bits below the format's last place");
        mpz_tdiv_q_2exp(sig.get(), sig.get(), shift);
        exp = 0;
    }
    uint64_t bits = 0;
    mpz_export(&bits, nullptr, -1, sizeof bits, 0, 0, sig.get());
    return {bits, static_cast<uint16_t>(sign | exp)};
}

std::string ModelExtended::hex() const {
    const ExtendedBits bits = toBits();
    return ExtendedHex(bits.sig, bits.signExp);
}

std::string ModelExtended::decimal() const {
    char* text = nullptr;
    mpfr_asprintf(&text, "%.20Re", v_);
    std::string z(text);
    mpfr_free_str(text);
    return z;
}

ModelExtended operator+(const ModelExtended& a, const ModelExtended& b) {
    return rounded(mpfr_add, a, b);
}
ModelExtended operator-(const ModelExtended& a, const ModelExtended& b) {
    return rounded(mpfr_sub, a, b);
}
ModelExtended operator*(const ModelExtended& a, const ModelExtended& b) {
    return rounded(mpfr_mul, a, b);
}
ModelExtended operator/(const ModelExtended& a, const ModelExtended& b) {
    return rounded(mpfr_div, a, b);
}

ModelExtended ModelExtended::operator-() const {
    ModelExtended z;
    mpfr_neg(z.v_, v_, MPFR_RNDN);
    return z;
}

ModelExtended ModelExtended::abs() const {
    ModelExtended z;
    mpfr_abs(z.v_, v_, MPFR_RNDN);
    return z;
}

ModelExtended ModelExtended::roundToInteger() const {
    ModelExtended z;
    mpfr_roundeven(z.v_, v_);
    return z;
}

ModelDouble RoundToDouble(const ModelExtended& a) {
    useX87Range();
    if (compare(a.abs(), doubleOverflowBound()) >= 0)
        return {true, 0};
    mpfr_t d;
    mpfr_init2(d, kDoubleSigBits);
    // Round to 53 bits in an unbounded range first, then bring the result into the double
    // range: mpfr_check_range and mpfr_subnormalize take the first rounding's direction into
    // account, so nothing is rounded twice.
    useRange(mpfr_get_emin_min(), mpfr_get_emax_max());
    int t = mpfr_set(d, a.get(), MPFR_RNDN);
    useRange(kDoubleEmin, kDoubleEmax);
    t = mpfr_check_range(d, t, MPFR_RNDN);
    mpfr_subnormalize(d, t, MPFR_RNDN);
    double z = mpfr_get_d(d, MPFR_RNDN);
    mpfr_clear(d);
    useX87Range();
    return {false, z};
}
