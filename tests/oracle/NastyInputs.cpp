/*
 * Generates random texts and extended values that crowd the places where reading, rounding and
 * writing numbers change behaviour. Several generators build a digit string with a decimal
 * exponent, and layout turns that pair into one of many spellings of the number. fieldText mixes
 * the generators by weight and sometimes corrupts the result, request combines five fields into
 * cases for the interpolation, and valueToWrite gives encoded values for the writer.
 */
#include "NastyInputs.h"

#include "ModelScaling.h"
#include "ModelTextToNumber.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr uint64_t kIntegerBit = uint64_t{1} << 63;

ModelExtended powerOfTwo(long e) {
    ModelExtended z;
    mpfr_set_ui_2exp(z.get(), 1, e, MPFR_RNDN);
    return z;
}

// Values next to which reading or writing changes its behaviour.
const std::vector<ModelExtended>& anchorValues() {
    static const std::vector<ModelExtended> anchors = [] {
        const ModelExtended two(2);
        const ModelExtended largestDouble = ModelExtended::fromDouble(DBL_MAX);
        const ModelExtended smallestNormalDouble = ModelExtended::fromDouble(DBL_MIN);
        // The last four powers belong to the writer: 10^15 is the first power of ten in scientific
        // form, 10^-4 the smallest in fixed form, and 10^17 and 10^18 bound its 18-digit integers.
        return std::vector<ModelExtended>{
            largestDouble,
            powerOfTwo(1024),
            (largestDouble + powerOfTwo(1024)) / two, // the overflow bound of rounding to double
            smallestNormalDouble,
            smallestNormalDouble - powerOfTwo(-1075), // halfway to the largest subnormal
            ModelExtended::fromDouble(DBL_TRUE_MIN),
            powerOfTwo(-1075),                               // half the smallest subnormal double
            ModelExtended(3) * powerOfTwo(-1075),            // halfway between the two smallest
            ModelExtended::fromBits({~uint64_t{0}, 0x7FFE}), // largest extended
            ModelExtended::fromBits({kIntegerBit, 0x0001}),  // smallest normal extended
            ModelExtended::fromBits({kIntegerBit - 1, 0}),   // largest subnormal extended
            ModelExtended::fromBits({1, 0}),                 // smallest subnormal extended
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
ExtendedBits stepAway(ExtendedBits b, bool up) {
    uint16_t sign = b.signExp & 0x8000;
    uint16_t exp = b.signExp & 0x7fff;
    if (up) {
        // A full significand carries into the next exponent. From the largest finite value this
        // gives exponent 0x7FFF, which is no longer finite, so the caller has to check for it.
        if (b.sig == ~uint64_t{0}) {
            b.sig = kIntegerBit;
            ++exp;
        } else {
            ++b.sig;
            // The largest subnormal is followed by the smallest normal, whose integer bit needs
            // exponent 1 to be canonical.
            if (exp == 0 && b.sig == kIntegerBit)
                exp = 1;
        }
    } else if (exp == 0) {
        --b.sig;
    } else if (b.sig == kIntegerBit) {
        // Below a power of two the significand is all ones and the exponent one lower, except at
        // exponent 1, where the next value down is subnormal and has the integer bit clear.
        b.sig = exp == 1 ? kIntegerBit - 1 : ~uint64_t{0};
        --exp;
    } else {
        --b.sig;
    }
    return {b.sig, static_cast<uint16_t>(sign | exp)};
}

} // namespace

NastyInputs::NastyInputs(uint64_t seed, bool lineSafe) : rng_(seed), lineSafe_(lineSafe) {}

std::string NastyInputs::randomDigits(size_t count, bool leadingNonZero) {
    std::string digits;
    for (size_t i = 0; i < count; ++i)
        digits += static_cast<char>('0' + (i == 0 && leadingNonZero ? 1 + below(9) : below(10)));
    return digits;
}

char NastyInputs::junkByte() {
    static const char pool[] = {' ', '.', ',', '+', '-',  'e',  'E',    'x',    '0',    '5',
                                '9', 'd', 'D', '_', '\'', '\0', '\x7f', '\xa0', '\xc3', '\xff'};
    static const char lineBreaking[] = {'\t', '\r', '\n'};
    // Line-breaking characters come only when lineSafe_ is off. The pool holds a NUL byte in
    // either case, so the texts have to be handled by length.
    if (!lineSafe_ && oneIn(8))
        return lineBreaking[below(sizeof lineBreaking)];
    return pool[below(sizeof pool)];
}

NastyInputs::Decimal NastyInputs::toDecimal(const ModelExtended& v, int digits) {
    mpfr_exp_t exp10 = 0;
    // MPFR puts the point before the first digit: 12.5 at four digits gives "1250" with exp10 = 2.
    // The string is MPFR's allocation, so it is copied and then freed with mpfr_free_str. An
    // infinity or NaN has no digits, so v must be finite.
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

// Spells 0.d1d2... * 10^exp10 in one of three forms, then pads it in ways that leave the value
// alone. The exponent makes up for the separator's place: for 12.5, digits "125" and exp10 = 2, a
// separator after one digit gives 1,25E1, and after all three the exponent is -1.
std::string NastyInputs::layout(const Decimal& d, char separator) {
    long size = static_cast<long>(d.digits.size());
    std::string mantissa;
    long exponent = 0;
    bool separated = false;
    switch (below(3)) {
    case 0: // one digit before the separator, as in the scientific form
        mantissa = d.digits.substr(0, 1);
        if (size > 1 || oneIn(2)) {
            mantissa += separator + d.digits.substr(1);
            separated = true;
        }
        exponent = d.exp10 - 1;
        break;
    case 1: { // the separator anywhere, the exponent making up the rest
        long p = between(0, size);
        mantissa = d.digits.substr(0, p);
        if (p < size || oneIn(2)) {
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
    // Zeros at the end keep the value only after a separator; on a plain integer each would
    // multiply it by ten.
    if (separated && oneIn(8))
        mantissa += std::string(1 + below(4), '0');
    if (oneIn(6))
        mantissa.insert(0, oneIn(10) ? 40 + below(40) : 1 + below(3), '0');

    std::string text;
    if (oneIn(10))
        text.append(1 + below(3), ' ');
    if (d.negative)
        text += '-';
    else if (oneIn(8))
        text += '+';
    text += mantissa;
    // A zero exponent may still be written, sometimes as a bare "E" or "E+", which the reader
    // takes as exponent zero.
    if (exponent != 0 || oneIn(6)) {
        text += oneIn(2) ? 'E' : 'e';
        if (exponent < 0)
            text += '-';
        else if (oneIn(4))
            text += '+';
        if (oneIn(8))
            text.append(1 + below(3), '0');
        if (exponent != 0 || oneIn(2))
            text += std::to_string(std::labs(exponent));
    }
    if (oneIn(10))
        text.append(1 + below(3), ' ');
    return text;
}

// The first five cases alter the given text, and the last replaces it with a ready-made one. The
// result may still be a valid number, so a caller can't count on its being refused.
std::string NastyInputs::mutated(std::string text, char separator) {
    static const char* const junk[] = {
        "",    " ",    "   ",  "+",     "-",     ",",     ".",    "E",   "e5",      "1E+-5",
        "--5", "+-1",  "- 1",  "1 000", "1,2,3", "1.2.3", "0x10", "inf", "nan",     "1e5000",
        "1,5", "1.5",  "E+1",  "1ee1",  "1E1E1", "12e",   "1e-",  "-,",  ",e",      "1E49999",
        "١",   "\xff", "1e5 ", "1 e5",  "+ 1",   "1-",    "1+",   "0,,", "1E0500x", "\t1",
    };
    switch (below(6)) {
    case 0:
        text.insert(below(text.size() + 1), 1, junkByte());
        break;
    case 1:
        if (!text.empty())
            text.erase(below(text.size()), 1);
        break;
    case 2:
        if (!text.empty())
            text[below(text.size())] = junkByte();
        break;
    case 3:
        for (char& c : text)
            if (c == separator)
                c = separator == ',' ? '.' : ',';
        break;
    case 4:
        // The sign goes before the first non-blank character, where it doubles a sign already
        // there. An empty text, or one of spaces only, gets it at the start.
        text.insert(text.find_first_not_of(' ') == std::string::npos ? 0
                                                                     : text.find_first_not_of(' '),
                    1, oneIn(2) ? '-' : '+');
        break;
    default:
        text = junk[below(std::size(junk))];
        // Commas stand for the separator in use, while points stay: "1.5" has the wrong separator
        // when that is ',' and is a number when it is '.'.
        for (char& c : text)
            if (c == ',')
                c = separator;
    }
    // Done last so that the table entry "\t1" is covered too.
    if (lineSafe_)
        for (char& c : text)
            if (c == '\t' || c == '\n' || c == '\r')
                c = ' ';
    return text;
}

ModelExtended NastyInputs::anchor() {
    const std::vector<ModelExtended>& anchors = anchorValues();
    ModelExtended v = anchors[below(anchors.size())];
    return oneIn(4) ? -v : v;
}

ModelExtended NastyInputs::nudged(const ModelExtended& v) {
    if (v.isZero() || oneIn(4))
        return v;
    if (oneIn(2)) {
        ExtendedBits bits = v.toBits();
        bool up = oneIn(2);
        // Going down stops at the smallest subnormal, since one more step would give zero and the
        // step after that would wrap the significand.
        for (uint64_t steps = 1 + below(3); steps > 0; --steps)
            if (up || (bits.signExp & 0x7fff) != 0 || bits.sig > 1)
                bits = stepAway(bits, up);
        if ((bits.signExp & 0x7fff) != 0x7fff)
            return ModelExtended::fromBits(bits);
        return v;
    }
    // The other route lands on doubles: v rounded to one, then moved by up to two neighbours in
    // one direction. Passing the largest double gives v back.
    ModelDouble d = RoundToDouble(v);
    if (d.overflow)
        return v;
    double z = d.value;
    double toward = oneIn(2) ? HUGE_VAL : -HUGE_VAL;
    for (uint64_t steps = below(3); steps > 0; --steps)
        z = std::nextafter(z, toward);
    return std::isinf(z) ? v : ModelExtended::fromDouble(z);
}

// Draws the exponent field evenly, so tiny and huge magnitudes come up as often as ordinary ones.
// Field 0 gives subnormals and zero, and 2047 would give infinities and NaNs, so the bounds must
// lie within 0 to 2046.
double NastyInputs::randomDouble(int minBiased, int maxBiased) {
    uint64_t bits = (rng_() & ((uint64_t{1} << 52) - 1)) |
                    static_cast<uint64_t>(between(minBiased, maxBiased)) << 52 |
                    (oneIn(2) ? uint64_t{1} << 63 : 0);
    double z;
    std::memcpy(&z, &bits, sizeof z);
    return z;
}

std::string NastyInputs::simpleText(char separator) {
    std::string text = oneIn(4) ? "-" : "";
    text += randomDigits(1 + below(6), oneIn(2));
    if (oneIn(2))
        text += separator + randomDigits(below(5), false);
    return text;
}

std::string NastyInputs::doubleText(char separator) {
    // It takes 17 significant digits to identify every double, so with 15 or 16 the text may read
    // back as a neighbour.
    double a = randomDouble(0, 2046);
    return layout(toDecimal(ModelExtended::fromDouble(a), static_cast<int>(between(15, 20))),
                  separator);
}

std::string NastyInputs::anchorText(char separator) {
    Decimal d = toDecimal(nudged(anchor()), static_cast<int>(between(16, 30)));
    if (oneIn(3)) {
        char& last = d.digits.back();
        // Moves the text just off the anchor. A 9 goes down to 8, so no carry is needed.
        last = last == '9' ? '8' : static_cast<char>(last + 1);
    }
    return layout(d, separator);
}

std::string NastyInputs::tieText(char separator) {
    static const char* const tails[] = {"",         "0",    "000",        "0000001",
                                        "49999999", "4999", "5000000001", "00000000000001"};
    Decimal d;
    d.negative = oneIn(4);
    // The 16th digit, the one the writer rounds on, is a 5. With the tail "" or "0" the decimal is
    // an exact half, but the binary value read from it may lie just below and turn the digits into
    // ...4999.
    d.digits = randomDigits(15, true) + "5" + tails[below(std::size(tails))];
    d.exp10 = oneIn(3) ? between(-20, 20) : between(-322, 308);
    return layout(d, separator);
}

// Puts values where the writer switches between fixed and scientific form. Rounding can carry
// across the switch: sixteen nines with exp10 = 15 become 1E15, and with exp10 = -4 they become
// 0.0001 in fixed form.
std::string NastyInputs::fixedFormEdgeText(char separator) {
    static const char* const tails[] = {"", "4", "49", "5", "50", "51", "9", "99999"};
    static const long exponents[] = {15, 16, 14, -3, -4, -5};
    Decimal d;
    d.negative = oneIn(4);
    if (oneIn(4)) {
        d.digits = "1" + std::string(below(20), '0');
        if (oneIn(2))
            d.digits += "1";
    } else {
        d.digits = std::string(15 + below(3), '9') + tails[below(std::size(tails))];
    }
    d.exp10 = exponents[below(std::size(exponents))];
    return layout(d, separator);
}

std::string NastyInputs::longText(char separator, size_t minDigits, size_t maxDigits) {
    size_t count = minDigits + below(maxDigits - minDigits + 1);
    std::string digits;
    switch (below(3)) {
    case 0:
        digits = randomDigits(count, true);
        break;
    case 1: // a one and zeros: the digit integer is a power of ten
        digits = "1" + std::string(count - 1, '0');
        break;
    default: // nines: every accumulation step rounds
        digits = std::string(count, '9');
    }
    // The separator falls anywhere, among the first 40 digits or among the last 300. With a short
    // count the unsigned subtraction can wrap to a huge p, which the p >= count test turns into an
    // integer without a separator.
    size_t p = oneIn(2) ? 1 + below(count) : oneIn(2) ? below(40) : count - below(300);
    std::string text = oneIn(5) ? "-" : "";
    if (p >= count)
        text += digits;
    else
        text += digits.substr(0, p) + separator + digits.substr(p);
    if (oneIn(6)) // scaled to nothing: a digit integer that overflowed still fails
        text += "E-4999";
    else if (oneIn(3))
        text += "E" + std::to_string(between(-4999, 4999));
    return text;
}

std::string NastyInputs::exponentEdgeText(char separator) {
    // The edges are the reader's exponent limit at 500, the ends of the extended range near
    // 10^4932 and 10^-4951, and those of the double range near 10^308 and 10^-324.
    static const long exponents[] = {499,   500,   501,   4930,  4931,  4932,  4933, 4999,
                                     -4931, -4932, -4950, -4951, -4952, -4999, 308,  -324};
    std::string text = oneIn(4) ? "-" : "";
    text += randomDigits(1 + below(4), oneIn(2));
    if (oneIn(2))
        text += separator + randomDigits(below(25), false);
    long exponent = exponents[below(std::size(exponents))] + between(-2, 2);
    text += exponent < 0 ? "E-" : "E";
    if (oneIn(4))
        text += "0";
    text += std::to_string(std::labs(exponent));
    // After E499 an extra 7 gives the valid exponent 4997; after E500 it is left over and the text
    // is refused.
    if (oneIn(6))
        text += static_cast<char>('0' + below(10)); // a digit beyond the exponent limit
    return text;
}

std::string NastyInputs::extendedSubnormalText(char separator) {
    Decimal d;
    d.negative = oneIn(4);
    d.digits = randomDigits(1 + below(22), true);
    // The smallest normal extended number is about 3.4 * 10^-4932 and the smallest subnormal about
    // 3.6 * 10^-4951, so the range runs from values that round to zero to values just above the
    // subnormals.
    d.exp10 = between(-4952, -4930);
    return layout(d, separator);
}

std::string NastyInputs::fieldText(char separator) {
    // The weights are in thousandths. Texts of about 4930 digits, whose digit integer nears or
    // passes the largest extended number, have a weight of 6. The last 150 corrupt another
    // fieldText, so corruptions can stack; the recursion ends because each level goes on with a
    // chance of only 15 percent.
    uint64_t r = below(1000);
    std::string text;
    if (r < 120)
        text = simpleText(separator);
    else if (r < 260)
        text = doubleText(separator);
    else if (r < 420)
        text = anchorText(separator);
    else if (r < 520)
        text = tieText(separator);
    else if (r < 600)
        text = fixedFormEdgeText(separator);
    else if (r < 680)
        text = longText(separator, 19, 400);
    else if (r < 686)
        text = longText(separator, 4925, 4940);
    else if (r < 780)
        text = exponentEdgeText(separator);
    else if (r < 850)
        text = extendedSubnormalText(separator);
    else
        return mutated(fieldText(separator), separator);
    return text;
}

// Each branch has to give a finite value, because ModelNumberToText throws on an infinity.
ExtendedBits NastyInputs::valueToWrite() {
    uint64_t r = below(100);
    if (r < 25)
        return ModelExtended::fromDouble(randomDouble(0, 2046)).toBits();
    if (r < 40) {
        uint16_t exp = static_cast<uint16_t>(oneIn(8) ? 0 : between(1, 0x7FFE));
        // The integer bit must be clear for exponent 0 and set for the other exponents, or the
        // encoding would not be canonical.
        uint64_t sig = exp == 0 ? rng_() & (kIntegerBit - 1) : rng_() | kIntegerBit;
        return {sig, static_cast<uint16_t>(exp | (oneIn(2) ? 0x8000 : 0))};
    }
    if (r < 65)
        return nudged(anchor()).toBits();
    if (r < 88) {
        // A tie or an edge of the fixed form, as read, perhaps rounded to double, nudged.
        std::string text = r < 78 ? tieText('.') : fixedFormEdgeText('.');
        std::optional<ModelExtended> v = ModelTextToNumber(text, '.');
        if (!v)
            return {0, 0};
        ModelDouble d = RoundToDouble(*v);
        if (oneIn(2) && !d.overflow)
            return nudged(ModelExtended::fromDouble(d.value)).toBits();
        return nudged(*v).toBits();
    }
    if (r < 91) {
        // An integer of 19 or 20 digits, exact in extended, whose scaled value ends in a
        // half: the roundings to an integer meet true ties, one after the other when the
        // first scaled value has 19 digits.
        std::string digits = oneIn(4) ? "-" : "";
        switch (below(3)) {
        case 0: // below 10^19
            digits += randomDigits(18, true) + "5";
            break;
        case 1: { // below 1.8 * 10^19, so below 2^64; the tails put d16 next to a carry
            // With the tail 49945 the first division by ten ends in 4994.5, which goes to the even
            // 4994, and the second in 499.4, which goes to 499, so the 16th digit stays 4. Taking
            // the half upward would give 4995, then 500, and a 16th digit of 5.
            static const char* const tails[] = {"49945", "49935", "99945", "04995"};
            digits += "1" + std::to_string(below(8)) + randomDigits(13, false) +
                      (oneIn(2) ? tails[below(std::size(tails))] : randomDigits(4, false) + "5");
            break;
        }
        default:
            // The first division by ten is exact and leaves a final 5, so only the second one
            // meets a tie.
            digits += "1" + std::to_string(below(8)) + randomDigits(16, false) + "50";
        }
        // The text is plain digits with at most a minus sign, and its value is below 2^64, so the
        // reader can't refuse it.
        return ModelTextToNumber(digits, '.')->toBits();
    }
    if (r < 98)
        return nudged(ModelScaleByPowerOfTen(ModelExtended(1), between(-4951, 4932))).toBits();
    return {0, static_cast<uint16_t>(oneIn(2) ? 0x8000 : 0)};
}

std::string NastyInputs::requestNumber(char separator) {
    uint64_t r = below(100);
    if (r < 55)
        return simpleText(separator);
    if (r < 80)
        return layout(toDecimal(ModelExtended::fromDouble(randomDouble(1023 - 60, 1023 + 60)),
                                static_cast<int>(between(15, 20))),
                      separator);
    return fieldText(separator);
}

std::string NastyInputs::sameValueText(const std::string& text, char separator) {
    switch (below(4)) {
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

std::array<std::string, 5> NastyInputs::request(char separator) {
    enum { X1, X, X2, Y1, Y2 };
    std::array<std::string, 5> f;
    // Each field starts with a draw from requestNumber; the cases below overwrite only the fields
    // they depend on.
    for (std::string& field : f)
        field = requestNumber(separator);
    uint64_t r = below(100);
    if (r < 30) {
        // five independent numbers
    } else if (r < 40) { // the same X twice: division by zero, or zero by zero
        f[X2] = sameValueText(f[X1], separator);
        if (oneIn(2))
            f[Y2] = sameValueText(f[Y1], separator);
    } else if (r < 55) { // X at X2: the result is Y2, written at the edges of the format
        // X2 - X is then exactly zero, so the product vanishes and Y2 is left, provided that X1
        // differs from X2.
        f[X] = f[X2];
        f[Y2] = oneIn(2)   ? tieText(separator)
                : oneIn(2) ? fixedFormEdgeText(separator)
                           : anchorText(separator);
    } else if (r < 65) { // a line of slope one through the origin: the result is about X
        // With X2 = 8 and X = 3 the quotient is 1 and the result 8 - 1 * (8 - 3) = 3. An X2 of
        // zero gives zero by zero instead.
        f[X1] = "0";
        f[Y1] = "0";
        f[Y2] = f[X2];
        f[X] = oneIn(2) ? tieText(separator) : fixedFormEdgeText(separator);
    } else if (r < 75) { // near the double range: the result overflows or just does not
        f[Y1] = anchorText(separator);
        f[Y2] = oneIn(2) ? anchorText(separator) : doubleText(separator);
        if (oneIn(2))
            f[X] = std::to_string(between(-4, 4));
    } else if (r < 80) { // tiny values: subnormal differences and results
        f[Y1] = anchorText(separator);
        f[Y2] = anchorText(separator);
    } else if (r < 90) { // anything in every field
        for (std::string& field : f)
            field = fieldText(separator);
    } else { // a broken or too large field among good ones: the first failure wins
        // Both draws may pick the same field. 1E400 reads as an extended number but is too large
        // for a double, so it raises an overflow where a refused text raises a conversion error.
        for (uint64_t n = 1 + below(2); n > 0; --n) {
            std::string& field = f[below(5)];
            field = oneIn(3) ? std::string("1E400") : mutated(field, separator);
        }
    }
    return f;
}
