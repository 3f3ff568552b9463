#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Values with the text they are written as, ',' as the separator. Each row sits on an edge
// of the format: the fixed/scientific bounds, the rounding on the sixteenth digit and its
// carry, and the extremes of the double range.
struct FormatCase {
    double value;
    const char* comma; // the text with ',' as the separator; '.' gives the same with '.'
};

inline const FormatCase kFormattingTable[] = {
    {50, "50"},
    {100000, "100000"},
    {0.5, "0,5"},
    {-2.25, "-2,25"},
    {1234.5, "1234,5"},
    {0.1 + 0.2, "0,3"},
    {1.0 / 3, "0,333333333333333"},
    {2.0 / 3, "0,666666666666667"},
    // The eighteen digits come from extended scaling, so the fifteenth is not the
    // exact decimal rounding (that would end ...349).
    {0.2000976225863495, "0,20009762258635"},
    {12345678901234.56, "12345678901234,6"},
    {999999999999999, "999999999999999"},
    {999999999999999.9, "1E15"}, // fifteen nines carry into E
    {1e15, "1E15"},
    {123456789012345678.0, "1,23456789012346E17"},
    {0.001, "0,001"},
    {0.0001, "0,0001"},
    {0.00001, "1E-5"},
    {0.000012345, "1,2345E-5"},
    {std::nextafter(0.0001, 0.0), "0,0001"}, // rounds up across the lower bound
    {1.5e-300, "1,5E-300"},
    {std::numeric_limits<double>::max(), "1,79769313486232E308"},
    {std::numeric_limits<double>::denorm_min(), "4,94065645841247E-324"},
    {std::numeric_limits<double>::min(), "2,2250738585072E-308"},
    {-0.0, "0"},
    {1, "1"},
    {-1e100, "-1E100"},
    {10, "10"},
};

// Extended values beyond the double range, which the conversions' own tests and the fuzzer
// write: a first scaling that lands below 10^17, so that the eighteen digits need the
// correction by ten. Bits as extendedHex writes them.
struct ExtendedFormatCase {
    uint64_t sig;
    uint16_t signExp;
    const char* comma;
};

inline const ExtendedFormatCase kExtendedFormattingTable[] = {
    {0x2582FCC2B9AA12B6, 0x0000, "9,85297666631018E-4933"},  // subnormal
    {0x2473286555CBBFFF, 0x8000, "-9,57407072621221E-4933"}, // negative subnormal
    {0x805B7ABCB2B0E1BA, 0x143A, "9,1224045769876E-3374"},
    {0x8182825267677DC7, 0x0A11, "9,65989775515136E-4157"},
};
