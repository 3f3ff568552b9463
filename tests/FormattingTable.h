#pragma once

#include <cmath>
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
