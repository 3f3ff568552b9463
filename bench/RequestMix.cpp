/*
 * Draws pseudo-random requests from one seeded engine. For each request five number texts are
 * drawn first, and about one request in five is then damaged. Every helper advances the same
 * engine, so adding, dropping or reordering a single draw changes everything generated after it.
 * The standard leaves the distributions' algorithms open, so another standard library may give
 * another mix for the same seed.
 */
#include "RequestMix.h"

#include <random>

namespace {

class MixGenerator {
  public:
    explicit MixGenerator(uint64_t seed) : random_(seed) {}

    RequestFields request() {
        RequestFields fields;
        for (std::string& field : fields)
            field = number();
        if (chance(0.2))
            spoil(fields);
        return fields;
    }

  private:
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
    int between(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }
    char digit() { return static_cast<char>('0' + between(0, 9)); }
    char nonZeroDigit() { return static_cast<char>('1' + between(0, 8)); }

    std::string number() {
        // The bounds are cumulative: 1 to 60, 61 to 80 and 81 to 100 give shares of 60, 20 and 20
        // percent.
        const int style = between(1, 100);
        if (style <= 60)
            return shortDecimal();
        if (style <= 80)
            return longDigits();
        return scientific();
    }

    // "12.5", "-0.25", "300"
    std::string shortDecimal() {
        std::string text = chance(0.2) ? "-" : "";
        text += std::to_string(between(0, 9999));
        if (chance(0.7)) {
            text += '.';
            for (int i = between(1, 3); i > 0; --i)
                text += digit();
        }
        return text;
    }

    // "3.14159265358979323846", pasted from another program
    std::string longDigits() {
        std::string text = chance(0.2) ? "-" : "";
        const int length = between(16, 30);
        // Digits before the separator; always below length, so the point is always written. Length
        // 16 with point 3 gives 3 digits, '.', 13 digits.
        const int point = between(1, 6);
        text += nonZeroDigit();
        for (int i = 1; i < length; ++i) {
            if (i == point)
                text += '.';
            text += digit();
        }
        return text;
    }

    // "6.02214076e23", "1.5E-7"
    std::string scientific() {
        std::string text = chance(0.2) ? "-" : "";
        text += nonZeroDigit();
        if (int fraction = between(0, 8); fraction > 0) {
            text += '.';
            for (; fraction > 0; --fraction)
                text += digit();
        }
        text += chance(0.5) ? 'e' : 'E';
        if (chance(0.5))
            text += chance(0.5) ? '-' : '+';
        // With one nonzero digit in front, an exponent up to 300 either way stays within double's
        // range.
        text += std::to_string(between(0, 300));
        return text;
    }

    void spoil(RequestFields& fields) {
        static const char* const kMalformed[] = {"1.5x", "abc", "", "12 34", "1.2.3", "--5", "0x"};
        const int kind = between(1, 100);
        std::string& field = fields[between(0, 4)];
        if (kind <= 50) {
            field = kMalformed[between(0, std::size(kMalformed) - 1)];
        } else if (kind <= 70) {
            fields[2] = fields[0]; // X2 = X1: division by zero, or 0/0 when also Y1 = Y2
            if (chance(0.3))
                fields[4] = fields[3];
        } else if (kind <= 85) {
            field = chance(0.5) ? "1e400" : "-2.5E309";
        } else {
            // Each input fits a double, but the slope is 2e308, so Y = 1e308 - 2e308 * 2 = -3e308.
            fields = {"0", "-1", "1", "-1e308", "1e308"}; // a result beyond the double range
        }
    }

    std::mt19937_64 random_;
};

} // namespace

// The generator starts afresh on each call, so a smaller count yields a prefix of the larger mix.
std::vector<RequestFields> RequestMix(size_t count, uint64_t seed) {
    MixGenerator generator(seed);
    std::vector<RequestFields> mix;
    mix.reserve(count);
    for (size_t i = 0; i < count; ++i)
        mix.push_back(generator.request());
    return mix;
}
