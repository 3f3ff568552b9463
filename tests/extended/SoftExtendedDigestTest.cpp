// SoftExtended on the differential test's operands, without the references: each run's
// results must hash to the digest of the run that the differential test checks against
// the processor and MPFR. Both tests run on x86, which ties each digest to checked
// results; a build with neither reference (the aarch64 cross build) still proves it
// computes exactly those results.
//
// When the operands or their counts change on purpose, the differential test must pass
// first; then the digests printed here are the new ones.

#include "Operands.h"

#include <gtest/gtest.h>

namespace {

using namespace operands;

// The digest of a run: the results `add` gives for `runs` cases drawn in turn by `draw` from
// fresh operands, the same cases the differential test draws.
template <typename Case, typename Add>
uint64_t digestOf(int runs, Case (Operands::*draw)(), Add add) {
    Operands operands;
    Digest digest;
    for (int i = 0; i < runs; ++i)
        add(digest, (operands.*draw)());
    return digest.value();
}

uint64_t sums() {
    return digestOf(kBinaryRuns, &Operands::sumCase, [](Digest& digest, Pair c) {
        digest.add(c.a + c.b);
        digest.add(c.a - c.b);
    });
}

uint64_t products() {
    return digestOf(kBinaryRuns, &Operands::productCase,
                    [](Digest& digest, Pair c) { digest.add(c.a * c.b); });
}

uint64_t quotients() {
    return digestOf(kBinaryRuns, &Operands::quotientCase,
                    [](Digest& digest, Pair c) { digest.add(c.a / c.b); });
}

uint64_t mulTenAdds() {
    return digestOf(kUnaryRuns, &Operands::mulTenAddCase,
                    [](Digest& digest, DigitCase c) { digest.add(c.a.mulTenAdd(c.digit)); });
}

uint64_t roundings() {
    return digestOf(kUnaryRuns, &Operands::roundToIntegerCase,
                    [](Digest& digest, Soft a) { digest.add(a.roundToInteger()); });
}

uint64_t doubles() {
    return digestOf(kUnaryRuns, &Operands::toDoubleCase,
                    [](Digest& digest, Soft a) { digest.add(a.toDouble()); });
}

uint64_t conversions() {
    return digestOf(kUnaryRuns, &Operands::conversionCase, [](Digest& digest, ConversionCase c) {
        digest.add(Soft::fromDouble(c.d));
        digest.add(Soft::fromInt64(c.integer));
    });
}

uint64_t comparisons() {
    return digestOf(kUnaryRuns, &Operands::comparisonCase, [](Digest& digest, Pair c) {
        const Soft a = c.a, b = c.b;
        digest.add(uint64_t{a == b} | uint64_t{a < b} << 1 | uint64_t{a >= b} << 2 |
                   uint64_t{a.isZero()} << 3 | uint64_t{a.isInf()} << 4 |
                   uint64_t{a.isNegative()} << 5);
        if (!a.isZero() && a.exp() != Soft::kMaxExp)
            digest.add(static_cast<uint64_t>(a.binaryExponent()));
    });
}

struct CheckedRun {
    const char* name;
    uint64_t (*digest)();
    uint64_t expected;
};

TEST(SoftExtendedDigest, MatchesTheCheckedRuns) {
    const CheckedRun runs[] = {
        {"add and subtract", sums, 0x966DB2A683906C54},
        {"multiply", products, 0x53B58F030A8C22E9},
        {"divide", quotients, 0x9576F0E65FCB6326},
        {"mulTenAdd", mulTenAdds, 0x02D08F1C22063C6C},
        {"roundToInteger", roundings, 0xE3D45A05DF5540AE},
        {"toDouble", doubles, 0xC79DAFC8D7F33189},
        {"fromDouble and fromInt64", conversions, 0x36C09F10AF403976},
        {"compare and classify", comparisons, 0x83A8567E22D13A09},
    };
    for (const CheckedRun& run : runs) {
        const uint64_t digest = run.digest();
        EXPECT_EQ(digest, run.expected) << run.name << ": digest 0x" << std::hex << digest;
    }
}

} // namespace
