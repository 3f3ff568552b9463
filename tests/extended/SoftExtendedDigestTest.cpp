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

uint64_t sums() {
    Operands operands;
    Digest digest;
    for (int i = 0; i < kBinaryRuns; ++i) {
        const auto [a, b] = operands.sumCase();
        digest.add(a + b);
        digest.add(a - b);
    }
    return digest.value();
}

uint64_t products() {
    Operands operands;
    Digest digest;
    for (int i = 0; i < kBinaryRuns; ++i) {
        const auto [a, b] = operands.productCase();
        digest.add(a * b);
    }
    return digest.value();
}

uint64_t quotients() {
    Operands operands;
    Digest digest;
    for (int i = 0; i < kBinaryRuns; ++i) {
        const auto [a, b] = operands.quotientCase();
        digest.add(a / b);
    }
    return digest.value();
}

uint64_t mulTenAdds() {
    Operands operands;
    Digest digest;
    for (int i = 0; i < kUnaryRuns; ++i) {
        const auto [a, digit] = operands.mulTenAddCase();
        digest.add(a.mulTenAdd(digit));
    }
    return digest.value();
}

uint64_t roundings() {
    Operands operands;
    Digest digest;
    for (int i = 0; i < kUnaryRuns; ++i)
        digest.add(operands.roundToIntegerCase().roundToInteger());
    return digest.value();
}

uint64_t doubles() {
    Operands operands;
    Digest digest;
    for (int i = 0; i < kUnaryRuns; ++i)
        digest.add(operands.toDoubleCase().toDouble());
    return digest.value();
}

uint64_t conversions() {
    Operands operands;
    Digest digest;
    for (int i = 0; i < kUnaryRuns; ++i) {
        const auto [d, integer] = operands.conversionCase();
        digest.add(Soft::fromDouble(d));
        digest.add(Soft::fromInt64(integer));
    }
    return digest.value();
}

uint64_t comparisons() {
    Operands operands;
    Digest digest;
    for (int i = 0; i < kUnaryRuns; ++i) {
        const auto [a, b] = operands.comparisonCase();
        digest.add(uint64_t{a == b} | uint64_t{a < b} << 1 | uint64_t{a >= b} << 2 |
                   uint64_t{a.isZero()} << 3 | uint64_t{a.isInf()} << 4 |
                   uint64_t{a.isNegative()} << 5);
        if (!a.isZero() && a.exp() != Soft::kMaxExp)
            digest.add(static_cast<uint64_t>(a.binaryExponent()));
    }
    return digest.value();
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
