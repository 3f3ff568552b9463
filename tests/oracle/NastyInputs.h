#pragma once

#include "ModelExtended.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>

// Random inputs weighted toward the places where reading, scaling and writing numbers go
// wrong: the limits of the double and extended ranges, ties in the sixteenth digit, the edges
// of the fixed form, long digit strings, exponents near the digit limit and the extended
// range, subnormals, leading zeros and texts that are almost numbers. The same seed gives
// the same inputs.
class NastyInputs {
  public:
    // With lineSafe, no text holds a TAB, LF or CR, so texts can go into TAB-separated lines.
    explicit NastyInputs(uint64_t seed, bool lineSafe = false);

    std::string fieldText(char separator);
    // A finite value, encoded canonically.
    ExtendedBits valueToWrite();
    // The texts of X1, X, X2, Y1 and Y2.
    std::array<std::string, 5> request(char separator);

  private:
    // A decimal value: 0.digits * 10^exp10.
    struct Decimal {
        bool negative = false;
        std::string digits;
        long exp10 = 0;
    };

    uint64_t below(uint64_t n) { return rng_() % n; }
    bool oneIn(uint64_t n) { return below(n) == 0; }
    long between(long lo, long hi) { return lo + static_cast<long>(below(hi - lo + 1)); }
    std::string randomDigits(size_t count, bool leadingNonZero);
    char junkByte();

    static Decimal toDecimal(const ModelExtended& v, int digits);
    std::string layout(const Decimal& d, char separator);
    std::string mutated(std::string text, char separator);

    ModelExtended anchor();
    ModelExtended nudged(const ModelExtended& v);
    double randomDouble(int minBiased, int maxBiased);

    std::string simpleText(char separator);
    std::string doubleText(char separator);
    std::string anchorText(char separator);
    std::string tieText(char separator);
    std::string fixedFormEdgeText(char separator);
    std::string longText(char separator, size_t minDigits, size_t maxDigits);
    std::string exponentEdgeText(char separator);
    std::string extendedSubnormalText(char separator);
    std::string requestNumber(char separator);
    std::string sameValueText(const std::string& text, char separator);

    std::mt19937_64 rng_;
    bool lineSafe_;
};
