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
        {"add and subtract", sums, 0xA1ABBF52E5817558},
        {"multiply", products, 0x750D766C511DE4C3},
        {"divide", quotients, 0x11EED15B8A2607D6},
        {"mulTenAdd", mulTenAdds, 0xFF6AC303C80F60C2},
        {"roundToInteger", roundings, 0x6682B35AA0CBBB5B},
        {"toDouble", doubles, 0x716C8B3ADE703D31},
        {"fromDouble and fromInt64", conversions, 0x9003C3724D884763},
        {"compare and classify", comparisons, 0x77594E5E7FFB6FA5},
    };
    for (const CheckedRun& run : runs) {
        const uint64_t digest = run.digest();
        EXPECT_EQ(digest, run.expected) << run.name << ": digest 0x" << std::hex << digest;
    }
}

} // namespace
