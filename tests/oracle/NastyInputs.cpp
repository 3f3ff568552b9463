#include "NastyInputs.h"

#include "ModelScaling.h"
#include "ModelTextToNumber.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr uint64_t kIntegerBit = uint64_t{1} << 63;

ModelExtended PowerOfTwo(long e) {
    ModelExtended z;
    mpfr_set_ui_2exp(z.get(), 1, e, MPFR_RNDN);
    return z;
}

// Values next to which reading or writing changes its behaviour.
const std::vector<ModelExtended>& Anchors() {
    static const std::vector<ModelExtended> anchors = [] {
        const ModelExtended two(2);
        const ModelExtended largestDouble = ModelExtended::FromDouble(DBL_MAX);
        const ModelExtended smallestNormalDouble = ModelExtended::FromDouble(DBL_MIN);
        return std::vector<ModelExtended>{
            largestDouble,
            PowerOfTwo(1024),
            (largestDouble + PowerOfTwo(1024)) / two, // the overflow bound of rounding to double
            smallestNormalDouble,
            smallestNormalDouble - PowerOfTwo(-1075), // halfway to the largest subnormal
            ModelExtended::FromDouble(DBL_TRUE_MIN),
            PowerOfTwo(-1075),                               // half the smallest subnormal double
            ModelExtended(3) * PowerOfTwo(-1075),            // halfway between the two smallest
            ModelExtended::FromBits({~uint64_t{0}, 0x7FFE}), // largest extended
            ModelExtended::FromBits({kIntegerBit, 0x0001}),  // smallest normal extended
            ModelExtended::FromBits({kIntegerBit - 1, 0}),   // largest subnormal extended
            ModelExtended::FromBits({1, 0}),                 // smallest subnormal extended
            ModelExtended(1),
            ModelScaleByPowerOfTen(ModelExtended(1), 15),
            ModelScaleByPowerOfTen(ModelExtended(1), -4),
            ModelScaleByPowerOfTen(ModelExtended(1), 17),
            ModelScaleByPowerOfTen(ModelExtended(1), 18),
        };
    }();
    return anchors;
}

// The neighbouring extended number of a non-zero finite value, away from zero (up) or
// toward it, by its encoding.
X87Bits StepAway(X87Bits b, bool up) {
    uint16_t sign = b.signExp & 0x8000;
    uint16_t exp = b.signExp & 0x7fff;
    if (up) {
        if (b.sig == ~uint64_t{0}) {
            b.sig = kIntegerBit;
            ++exp;
        } else {
            ++b.sig;
            if (exp == 0 && b.sig == kIntegerBit)
                exp = 1;
        }
    } else if (exp == 0) {
        --b.sig;
    } else if (b.sig == kIntegerBit) {
        b.sig = exp == 1 ? kIntegerBit - 1 : ~uint64_t{0};
        --exp;
    } else {
        --b.sig;
    }
    return {b.sig, static_cast<uint16_t>(sign | exp)};
}

} // namespace

NastyInputs::NastyInputs(uint64_t seed, bool lineSafe) : rng_(seed), lineSafe_(lineSafe) {}

std::string NastyInputs::RandomDigits(size_t count, bool leadingNonZero) {
    std::string digits;
    for (size_t i = 0; i < count; ++i)
        digits += static_cast<char>('0' + (i == 0 && leadingNonZero ? 1 + Below(9) : Below(10)));
    return digits;
}

char NastyInputs::JunkByte() {
    static const char pool[] = {' ', '.', ',', '+', '-',  'e',  'E',    'x',    '0',    '5',
                                '9', 'd', 'D', '_', '\'', '\0', '\x7f', '\xa0', '\xc3', '\xff'};
    static const char lineBreaking[] = {'\t', '\r', '\n'};
    if (!lineSafe_ && OneIn(8))
        return lineBreaking[Below(sizeof lineBreaking)];
    return pool[Below(sizeof pool)];
}

NastyInputs::Decimal NastyInputs::ToDecimal(const ModelExtended& v, int digits) {
    mpfr_exp_t exp10 = 0;
    char* text = mpfr_get_str(nullptr, &exp10, 10, digits, v.get(), MPFR_RNDN);
    Decimal d;
    d.digits = text;
    mpfr_free_str(text);
    d.negative = d.digits[0] == '-';
    if (d.negative)
        d.digits.erase(0, 1);
    d.exp10 = exp10;
    return d;
}

std::string NastyInputs::Layout(const Decimal& d, char separator) {
    long size = static_cast<long>(d.digits.size());
    std::string mantissa;
    long exponent = 0;
    bool separated = false;
    switch (Below(3)) {
    case 0: // one digit before the separator, as in the scientific form
        mantissa = d.digits.substr(0, 1);
        if (size > 1 || OneIn(2)) {
            mantissa += separator + d.digits.substr(1);
            separated = true;
        }
        exponent = d.exp10 - 1;
        break;
    case 1: { // the separator anywhere, the exponent making up the rest
        long p = Between(0, size);
        mantissa = d.digits.substr(0, p);
        if (p < size || OneIn(2)) {
            mantissa += separator + d.digits.substr(p);
            separated = true;
        }
        exponent = d.exp10 - p;
        break;
    }
    default: // no exponent where the number is not too long for it
        if (d.exp10 <= 0 && d.exp10 > -40) {
            mantissa = std::string("0") + separator + std::string(-d.exp10, '0') + d.digits;
            separated = true;
        } else if (d.exp10 > 0 && d.exp10 < size) {
            mantissa = d.digits.substr(0, d.exp10) + separator + d.digits.substr(d.exp10);
            separated = true;
        } else if (d.exp10 >= size && d.exp10 < 40) {
            mantissa = d.digits + std::string(d.exp10 - size, '0');
        } else {
            mantissa = d.digits.substr(0, 1) + separator + d.digits.substr(1);
            separated = true;
            exponent = d.exp10 - 1;
        }
    }
    if (separated && OneIn(8))
        mantissa += std::string(1 + Below(4), '0');
    if (OneIn(6))
        mantissa.insert(0, OneIn(10) ? 40 + Below(40) : 1 + Below(3), '0');

    std::string text;
    if (OneIn(10))
        text.append(1 + Below(3), ' ');
    if (d.negative)
        text += '-';
    else if (OneIn(8))
        text += '+';
    text += mantissa;
    if (exponent != 0 || OneIn(6)) {
        text += OneIn(2) ? 'E' : 'e';
        if (exponent < 0)
            text += '-';
        else if (OneIn(4))
            text += '+';
        if (OneIn(8))
            text.append(1 + Below(3), '0');
        if (exponent != 0 || OneIn(2))
            text += std::to_string(std::labs(exponent));
    }
    if (OneIn(10))
        text.append(1 + Below(3), ' ');
    return text;
}

std::string NastyInputs::Mutated(std::string text, char separator) {
    static const char* const junk[] = {
        "",    " ",    "   ",  "+",     "-",     ",",     ".",    "E",   "e5",      "1E+-5",
        "--5", "+-1",  "- 1",  "1 000", "1,2,3", "1.2.3", "0x10", "inf", "nan",     "1e5000",
        "1,5", "1.5",  "E+1",  "1ee1",  "1E1E1", "12e",   "1e-",  "-,",  ",e",      "1E49999",
        "١",   "\xff", "1e5 ", "1 e5",  "+ 1",   "1-",    "1+",   "0,,", "1E0500x", "\t1",
    };
    switch (Below(6)) {
    case 0:
        text.insert(Below(text.size() + 1), 1, JunkByte());
        break;
    case 1:
        if (!text.empty())
            text.erase(Below(text.size()), 1);
        break;
    case 2:
        if (!text.empty())
            text[Below(text.size())] = JunkByte();
        break;
    case 3:
        for (char& c : text)
            if (c == separator)
                c = separator == ',' ? '.' : ',';
        break;
    case 4:
        text.insert(text.find_first_not_of(' ') == std::string::npos ? 0
                                                                     : text.find_first_not_of(' '),
                    1, OneIn(2) ? '-' : '+');
        break;
    default:
        text = junk[Below(std::size(junk))];
        for (char& c : text)
            if (c == ',')
                c = separator;
    }
    if (lineSafe_)
        for (char& c : text)
            if (c == '\t' || c == '\n' || c == '\r')
                c = ' ';
    return text;
}

ModelExtended NastyInputs::Anchor() {
    const std::vector<ModelExtended>& anchors = Anchors();
    ModelExtended v = anchors[Below(anchors.size())];
    return OneIn(4) ? -v : v;
}

ModelExtended NastyInputs::Nudged(const ModelExtended& v) {
    if (v.IsZero() || OneIn(4))
        return v;
    if (OneIn(2)) {
        X87Bits bits = v.Bits();
        bool up = OneIn(2);
        for (uint64_t steps = 1 + Below(3); steps > 0; --steps)
            if (up || (bits.signExp & 0x7fff) != 0 || bits.sig > 1)
                bits = StepAway(bits, up);
        if ((bits.signExp & 0x7fff) != 0x7fff)
            return ModelExtended::FromBits(bits);
        return v;
    }
    ModelDouble d = RoundToDouble(v);
    if (d.overflow)
        return v;
    double z = d.value;
    double toward = OneIn(2) ? HUGE_VAL : -HUGE_VAL;
    for (uint64_t steps = Below(3); steps > 0; --steps)
        z = std::nextafter(z, toward);
    return std::isinf(z) ? v : ModelExtended::FromDouble(z);
}

double NastyInputs::RandomDouble(int minBiased, int maxBiased) {
    uint64_t bits = (rng_() & ((uint64_t{1} << 52) - 1)) |
                    static_cast<uint64_t>(Between(minBiased, maxBiased)) << 52 |
                    (OneIn(2) ? uint64_t{1} << 63 : 0);
    double z;
    std::memcpy(&z, &bits, sizeof z);
    return z;
}

std::string NastyInputs::SimpleText(char separator) {
    std::string text = OneIn(4) ? "-" : "";
    text += RandomDigits(1 + Below(6), OneIn(2));
    if (OneIn(2))
        text += separator + RandomDigits(Below(5), false);
    return text;
}

std::string NastyInputs::DoubleText(char separator) {
    double a = RandomDouble(0, 2046);
    return Layout(ToDecimal(ModelExtended::FromDouble(a), static_cast<int>(Between(15, 20))),
                  separator);
}

std::string NastyInputs::AnchorText(char separator) {
    Decimal d = ToDecimal(Nudged(Anchor()), static_cast<int>(Between(16, 30)));
    if (OneIn(3)) {
        char& last = d.digits.back();
        last = last == '9' ? '8' : static_cast<char>(last + 1);
    }
    return Layout(d, separator);
}

std::string NastyInputs::TieText(char separator) {
    static const char* const tails[] = {"",         "0",    "000",        "0000001",
                                        "49999999", "4999", "5000000001", "00000000000001"};
    Decimal d;
    d.negative = OneIn(4);
    d.digits = RandomDigits(15, true) + "5" + tails[Below(std::size(tails))];
    d.exp10 = OneIn(3) ? Between(-20, 20) : Between(-322, 308);
    return Layout(d, separator);
}

std::string NastyInputs::FixedFormEdgeText(char separator) {
    static const char* const tails[] = {"", "4", "49", "5", "50", "51", "9", "99999"};
    static const long exponents[] = {15, 16, 14, -3, -4, -5};
    Decimal d;
    d.negative = OneIn(4);
    if (OneIn(4)) {
        d.digits = "1" + std::string(Below(20), '0');
        if (OneIn(2))
            d.digits += "1";
    } else {
        d.digits = std::string(15 + Below(3), '9') + tails[Below(std::size(tails))];
    }
    d.exp10 = exponents[Below(std::size(exponents))];
    return Layout(d, separator);
}

std::string NastyInputs::LongText(char separator, size_t minDigits, size_t maxDigits) {
    size_t count = minDigits + Below(maxDigits - minDigits + 1);
    std::string digits;
    switch (Below(3)) {
    case 0:
        digits = RandomDigits(count, true);
        break;
    case 1: // a one and zeros: the digit integer is a power of ten
        digits = "1" + std::string(count - 1, '0');
        break;
    default: // nines: every accumulation step rounds
        digits = std::string(count, '9');
    }
    size_t p = OneIn(2) ? 1 + Below(count) : OneIn(2) ? Below(40) : count - Below(300);
    std::string text = OneIn(5) ? "-" : "";
    if (p >= count)
        text += digits;
    else
        text += digits.substr(0, p) + separator + digits.substr(p);
    if (OneIn(6)) // scaled to nothing: a digit integer that overflowed still fails
        text += "E-4999";
    else if (OneIn(3))
        text += "E" + std::to_string(Between(-4999, 4999));
    return text;
}

std::string NastyInputs::ExponentEdgeText(char separator) {
    static const long exponents[] = {499,   500,   501,   4930,  4931,  4932,  4933, 4999,
                                     -4931, -4932, -4950, -4951, -4952, -4999, 308,  -324};
    std::string text = OneIn(4) ? "-" : "";
    text += RandomDigits(1 + Below(4), OneIn(2));
    if (OneIn(2))
        text += separator + RandomDigits(Below(25), false);
    long exponent = exponents[Below(std::size(exponents))] + Between(-2, 2);
    text += exponent < 0 ? "E-" : "E";
    if (OneIn(4))
        text += "0";
    text += std::to_string(std::labs(exponent));
    if (OneIn(6))
        text += static_cast<char>('0' + Below(10)); // a digit beyond the exponent limit
    return text;
}

std::string NastyInputs::ExtendedSubnormalText(char separator) {
    Decimal d;
    d.negative = OneIn(4);
    d.digits = RandomDigits(1 + Below(22), true);
    d.exp10 = Between(-4952, -4930);
    return Layout(d, separator);
}

std::string NastyInputs::FieldText(char separator) {
    uint64_t r = Below(1000);
    std::string text;
    if (r < 120)
        text = SimpleText(separator);
    else if (r < 260)
        text = DoubleText(separator);
    else if (r < 420)
        text = AnchorText(separator);
    else if (r < 520)
        text = TieText(separator);
    else if (r < 600)
        text = FixedFormEdgeText(separator);
    else if (r < 680)
        text = LongText(separator, 19, 400);
    else if (r < 686)
        text = LongText(separator, 4925, 4940);
    else if (r < 780)
        text = ExponentEdgeText(separator);
    else if (r < 850)
        text = ExtendedSubnormalText(separator);
    else
        return Mutated(FieldText(separator), separator);
    return text;
}

X87Bits NastyInputs::ValueToWrite() {
    uint64_t r = Below(100);
    if (r < 25)
        return ModelExtended::FromDouble(RandomDouble(0, 2046)).Bits();
    if (r < 40) {
        uint16_t exp = static_cast<uint16_t>(OneIn(8) ? 0 : Between(1, 0x7FFE));
        uint64_t sig = exp == 0 ? rng_() & (kIntegerBit - 1) : rng_() | kIntegerBit;
        return {sig, static_cast<uint16_t>(exp | (OneIn(2) ? 0x8000 : 0))};
    }
    if (r < 65)
        return Nudged(Anchor()).Bits();
    if (r < 88) {
        // A tie or an edge of the fixed form, as read, perhaps rounded to double, nudged.
        std::string text = r < 78 ? TieText('.') : FixedFormEdgeText('.');
        std::optional<ModelExtended> v = ModelTextToNumber(text, '.');
        if (!v)
            return {0, 0};
        ModelDouble d = RoundToDouble(*v);
        if (OneIn(2) && !d.overflow)
            return Nudged(ModelExtended::FromDouble(d.value)).Bits();
        return Nudged(*v).Bits();
    }
    if (r < 91) {
        // An integer of 19 or 20 digits, exact in extended, whose scaled value ends in a
        // half: the roundings to an integer meet true ties, one after the other when the
        // first scaled value has 19 digits.
        std::string digits = OneIn(4) ? "-" : "";
        switch (Below(3)) {
        case 0: // below 10^19
            digits += RandomDigits(18, true) + "5";
            break;
        case 1: { // below 1.8 * 10^19, so below 2^64; the tails put d16 next to a carry
            static const char* const tails[] = {"49945", "49935", "99945", "04995"};
            digits += "1" + std::to_string(Below(8)) + RandomDigits(13, false) +
                      (OneIn(2) ? tails[Below(std::size(tails))] : RandomDigits(4, false) + "5");
            break;
        }
        default:
            digits += "1" + std::to_string(Below(8)) + RandomDigits(16, false) + "50";
        }
        return ModelTextToNumber(digits, '.')->Bits();
    }
    if (r < 98)
        return Nudged(ModelScaleByPowerOfTen(ModelExtended(1), Between(-4951, 4932))).Bits();
    return {0, static_cast<uint16_t>(OneIn(2) ? 0x8000 : 0)};
}

std::string NastyInputs::RequestNumber(char separator) {
    uint64_t r = Below(100);
    if (r < 55)
        return SimpleText(separator);
    if (r < 80)
        return Layout(ToDecimal(ModelExtended::FromDouble(RandomDouble(1023 - 60, 1023 + 60)),
                                static_cast<int>(Between(15, 20))),
                      separator);
    return FieldText(separator);
}

std::string NastyInputs::SameValueText(const std::string& text, char separator) {
    switch (Below(4)) {
    case 0:
        return " " + text + " ";
    case 1:
        return "0" + text;
    case 2:
        return text.find(separator) == std::string::npos ? text + separator + "000" : text + "0";
    default:
        return text;
    }
}

std::array<std::string, 5> NastyInputs::Request(char separator) {
    enum { X1, X, X2, Y1, Y2 };
    std::array<std::string, 5> f;
    for (std::string& field : f)
        field = RequestNumber(separator);
    uint64_t r = Below(100);
    if (r < 30) {
        // five independent numbers
    } else if (r < 40) { // the same X twice: division by zero, or zero by zero
        f[X2] = SameValueText(f[X1], separator);
        if (OneIn(2))
            f[Y2] = SameValueText(f[Y1], separator);
    } else if (r < 55) { // X at X2: the result is Y2, written at the edges of the format
        f[X] = f[X2];
        f[Y2] = OneIn(2)   ? TieText(separator)
                : OneIn(2) ? FixedFormEdgeText(separator)
                           : AnchorText(separator);
    } else if (r < 65) { // a line of slope one through the origin: the result is about X
        f[X1] = "0";
        f[Y1] = "0";
        f[Y2] = f[X2];
        f[X] = OneIn(2) ? TieText(separator) : FixedFormEdgeText(separator);
    } else if (r < 75) { // near the double range: the result overflows or just does not
        f[Y1] = AnchorText(separator);
        f[Y2] = OneIn(2) ? AnchorText(separator) : DoubleText(separator);
        if (OneIn(2))
            f[X] = std::to_string(Between(-4, 4));
    } else if (r < 80) { // tiny values: subnormal differences and results
        f[Y1] = AnchorText(separator);
        f[Y2] = AnchorText(separator);
    } else if (r < 90) { // anything in every field
        for (std::string& field : f)
            field = FieldText(separator);
    } else { // a broken or too large field among good ones: the first failure wins
        for (uint64_t n = 1 + Below(2); n > 0; --n) {
            std::string& field = f[Below(5)];
            field = OneIn(3) ? std::string("1E400") : Mutated(field, separator);
        }
    }
    return f;
}
