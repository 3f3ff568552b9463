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

    std::string FieldText(char separator);
    // A finite value, encoded canonically.
    X87Bits ValueToWrite();
    // The texts of X1, X, X2, Y1 and Y2.
    std::array<std::string, 5> Request(char separator);

  private:
    // A decimal value: 0.digits * 10^exp10.
    struct Decimal {
        bool negative = false;
        std::string digits;
        long exp10 = 0;
    };

    uint64_t Below(uint64_t n) { return rng_() % n; }
    bool OneIn(uint64_t n) { return Below(n) == 0; }
    long Between(long lo, long hi) { return lo + static_cast<long>(Below(hi - lo + 1)); }
    std::string RandomDigits(size_t count, bool leadingNonZero);
    char JunkByte();

    static Decimal ToDecimal(const ModelExtended& v, int digits);
    std::string Layout(const Decimal& d, char separator);
    std::string Mutated(std::string text, char separator);

    ModelExtended Anchor();
    ModelExtended Nudged(const ModelExtended& v);
    double RandomDouble(int minBiased, int maxBiased);

    std::string SimpleText(char separator);
    std::string DoubleText(char separator);
    std::string AnchorText(char separator);
    std::string TieText(char separator);
    std::string FixedFormEdgeText(char separator);
    std::string LongText(char separator, size_t minDigits, size_t maxDigits);
    std::string ExponentEdgeText(char separator);
    std::string ExtendedSubnormalText(char separator);
    std::string RequestNumber(char separator);
    std::string SameValueText(const std::string& text, char separator);

    std::mt19937_64 rng_;
    bool lineSafe_;
};
