#pragma once

#include <string>

// What the fields of a request read as and what whole requests give: one table for the
// core's tests, the model's self-check and the fuzzer's seed corpus (written from here by
// write_fuzz_corpus). Each row names the edge it sits on.

// A text read as a number: the extended value's bits as extendedHex writes them, and that
// value rounded to double as a hexfloat, or "overflow" where only that rounding fails; both
// null when the text is not a number.
struct ReadingCase {
    std::string text;
    char separator;
    const char* bits;
    const char* rounded;
};

inline const ReadingCase kReadingTable[] = {
    // A lone separator is zero.
    {"0", ',', "0x0000000000000000:0x0000", "0x0p+0"},
    {",", ',', "0x0000000000000000:0x0000", "0x0p+0"},
    {"-,", ',', "0x0000000000000000:0x8000", "-0x0p+0"},
    {"-0", ',', "0x0000000000000000:0x8000", "-0x0p+0"},
    {",5", ',', "0x8000000000000000:0x3FFE", "0x1p-1"},
    // An exponent with no digits is 0.
    {"5,", ',', "0xA000000000000000:0x4001", "0x1.4p+2"},
    {"1E", ',', "0x8000000000000000:0x3FFF", "0x1p+0"},
    {",E", ',', "0x0000000000000000:0x0000", "0x0p+0"},
    {"1e+", ',', "0x8000000000000000:0x3FFF", "0x1p+0"},
    {"2e3", ',', "0xFA00000000000000:0x4009", "0x1.f4p+10"},
    {"+7", ',', "0xE000000000000000:0x4001", "0x1.cp+2"},
    {"  1,5  ", ',', "0xC000000000000000:0x3FFF", "0x1.8p+0"},
    {"1.5", '.', "0xC000000000000000:0x3FFF", "0x1.8p+0"},
    // Not a double: the extended bits are what is compared.
    {"0,1", ',', "0xCCCCCCCCCCCCCCCD:0x3FFB", "0x1.999999999999ap-4"},
    {"3,14159265358979323846", ',', "0xC90FDAA22168C234:0x4000", "0x1.921fb54442d18p+1"},
    // Past 10^18 every digit is an extended step, rounded.
    {"123456789012345678901234567890", ',', "0xC77487FB61B9F076:0x405F", "0x1.8ee90ff6c373ep+96"},
    // Leading zeros keep the exponent below the digit limit.
    {"1E-0000000005", ',', "0xA7C5AC471B478423:0x3FEE", "0x1.4f8b588e368f1p-17"},
    // A number, too large only for a double.
    {"1E0500", ',', "0xF9B2FF649B8695D7:0x467B", "overflow"},
    {"1E400", ',', "0xDA763FC8CB9FF9E5:0x452F", "overflow"},
    // Near the top of the extended range.
    {"1E4932", ',', "0xD72CB2A95C7EF6CD:0x7FFE", "overflow"},
    {"1E-400", ',', "0x95FE7E07C91EFAFA:0x3ACE", "0x0p+0"},
    // An extended subnormal.
    {"1E-4940", ',', "0x0000000663278E62:0x0000", "0x0p+0"},
    {"1E-4999", ',', "0x0000000000000000:0x0000", "0x0p+0"},
    // Scaled by 10^-5120 or less is zero, whatever the digits: here 10^200 * 10^-5120, a
    // normal extended number were it worked out. One power of ten less is still worked out.
    {"1" + std::string(200, '0') + "," + std::string(121, '0') + "E-4999", ',',
     "0x0000000000000000:0x0000", "0x0p+0"},
    {"1" + std::string(200, '0') + "," + std::string(120, '0') + "E-4999", ',',
     "0x8617645DB44028C0:0x01B9", "0x0p+0"},
    {"1," + std::string(4932, '0'), ',', "0x8000000000000000:0x3FFF", "0x1p+0"},
    // Underflow does no harm.
    {"0," + std::string(5000, '0') + "1", ',', "0x0000000000000000:0x0000", "0x0p+0"},
    {"1,7976931348623158E308", ',', "0xFFFFFFFFFFFFFBAE:0x43FE", "0x1.fffffffffffffp+1023"},
    {"1,7976931348623159E308", ',', "0xFFFFFFFFFFFFFFB0:0x43FE", "overflow"},
    {"4,9406564584124654E-324", ',', "0xFFFFFFFFFFFFFF64:0x3BCC", "0x0.0000000000001p-1022"},
    // Just above half the smallest subnormal.
    {"2,4703282292062328E-324", ',', "0x8000000000000127:0x3BCC", "0x0.0000000000001p-1022"},
    {"2,4703282292062327E-324", ',', "0xFFFFFFFFFFFFFF64:0x3BCB", "0x0p+0"}, // just below it
    {"", ',', nullptr, nullptr},
    {"   ", ',', nullptr, nullptr},
    {"+", ',', nullptr, nullptr},
    {"-", ',', nullptr, nullptr},
    {"--5", ',', nullptr, nullptr},
    {"+-5", ',', nullptr, nullptr},
    // Only spaces are skipped.
    {"1,5x", ',', nullptr, nullptr},
    {"\t1", ',', nullptr, nullptr},
    {"1\t", ',', nullptr, nullptr},
    {"1 000", ',', nullptr, nullptr},
    {"1 e5", ',', nullptr, nullptr},
    {"1.5", ',', nullptr, nullptr},
    {"1,5", '.', nullptr, nullptr},
    {"1,,5", ',', nullptr, nullptr},
    {"E5", ',', nullptr, nullptr},
    // The digit after 500 is left over.
    {"1e5e", ',', nullptr, nullptr},
    {"1E5000", ',', nullptr, nullptr},
    // Beyond the extended range.
    {"-1E-5000", ',', nullptr, nullptr},
    {"1E4990", ',', nullptr, nullptr},
    // The digit integer overflows.
    {"1E4999", ',', nullptr, nullptr},
    {"1," + std::string(4933, '0'), ',', nullptr, nullptr},
    // Overflow while the digits accumulate is final, even where the scaling would then give
    // zero: 10^4933 scaled by 10^-5333.
    {"1," + std::string(4933, '0') + "E-400", ',', nullptr, nullptr},
    {"1" + std::string(4940, '0') + "E-400", ',', nullptr, nullptr},
};

// A request, X1, X, X2, Y1, Y2, with what it gives as OutcomeLine writes it.
struct RequestCase {
    const char* fields[5];
    char separator;
    const char* line;
};

inline const RequestCase kRequestTable[] = {
    {{"0", "5", "10", "0", "100"}, ',', "50"},
    {{"1", "2", "3", "10", "30"}, ',', "20"},
    {{"0", "1", "4", "0", "1"}, ',', "0,25"},
    {{"0", "1", "4", "0", "1"}, '.', "0.25"},
    {{"0", "0.5", "1", "0", "3"}, '.', "1.5"},
    {{"0", "1", "3", "0", "1"}, ',', "0,333333333333333"},
    {{"0", "3", "1", "0", "1"}, ',', "3"},                 // extrapolation to the right
    {{"0", "-2", "1", "0", "1"}, ',', "-2"},               // and to the left
    {{"3", "1", "0", "1", "0"}, ',', "0,333333333333333"}, // X1 above X2
    {{"0", "7", "1", "5", "5"}, ',', "5"},                 // Y1 = Y2
    // The product (Y2 - Y1) / (X2 - X1) * (X2 - X) kept extended: 4,9 is no double, and
    // rounded to one the result would be 0,0999999999999996.
    {{"0", "0", "1", "0,1", "5"}, ',', "0,1"},
    // X = X2 gives Y2 exactly, since the product is zero.
    {{"0", "1", "1", "0", "0,2000976225863495"}, ',', "0,20009762258635"},
    {{"1", "1", "1,5", "3", "0,2000976225863495"}, ',', "3"},
    // X = X1 need not give Y1: the line is anchored at the second point.
    {{"0", "0", "3", "1E-30", "1"}, ',', "0"},
    // A negative zero result is written without its sign.
    {{"0", "1", "1", "-1", "-0"}, ',', "0"},
    {{"0", "1", "1", "0", "1,7976931348623158E308"}, ',', "1,79769313486232E308"},
    {{"0", "1", "1", "0", "4,9406564584124654E-324"}, ',', "4,94065645841247E-324"},
    {{"0", "0", "1", "4,94065645841247E-324", "0,00001"}, ',', "0"},
    {{"999999999999999", "1E15", "0,0001", "0,001", "2,2250738585072014E-308"}, ',', "0,001"},
    {{"0", "0", "0", "0", "0"}, ',', "EInvalidOp: Invalid floating point operation"},
    {{"2", "0", "2", "1", "5"}, ',', "EZeroDivide: Floating point division by zero"},
    // An input that underflows is zero: X2 becomes X1. Unrounded it would give 0.
    {{"0", "0", "1E-400", "0", "1"}, ',', "EZeroDivide: Floating point division by zero"},
    {{"", "0", "1", "0", "1"}, ',', "EConvertError: '' is not a valid floating point value"},
    {{"0", "1.5", "1", "0", "1"}, ',', "EConvertError: '1.5' is not a valid floating point value"},
    {{"0", "0,5", "1", "0", "3"}, '.', "EConvertError: '0,5' is not a valid floating point value"},
    {{" 1 000 ", "0", "1", "0", "1"},
     ',',
     "EConvertError: ' 1 000 ' is not a valid floating point value"},
    {{"\t1", "0", "1", "0", "1"}, ',', "EConvertError: '\t1' is not a valid floating point value"},
    // Text bytes are quoted back as they are, whatever they are.
    {{"0", "1", "1", "0", "\xd0\xb4\xff\x01"},
     ',',
     "EConvertError: '\xd0\xb4\xff\x01' is not a valid floating point value"},
    {{"0", "1", "1E400", "0", "1"}, ',', "EOverflow: Floating point overflow"},
    {{"0", "1", "1", "0", "1,7976931348623159E308"}, ',', "EOverflow: Floating point overflow"},
    // Every input is a double, but the result is not.
    {{"0", "-1", "1", "-1E308", "1E308"}, ',', "EOverflow: Floating point overflow"},
    // Only the first failing field in the order X1, X, X2, Y1, Y2 is reported.
    {{"a", "b", "c", "d", "e"}, ',', "EConvertError: 'a' is not a valid floating point value"},
    {{"0", "x", "1", "0", "y"}, ',', "EConvertError: 'x' is not a valid floating point value"},
    {{"1E400", "x", "1", "0", "1"}, ',', "EOverflow: Floating point overflow"},
};
