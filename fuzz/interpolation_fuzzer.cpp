// libFuzzer target over the core: five fields of arbitrary bytes, read with ',', with '.'
// and with one arbitrary byte as the decimal separator. Checks that the native core and the
// one on the software extended model agree on every text and every request, and that
// every number the parser accepts is written back as a text it accepts again.
//
// Input layout (FuzzedDataProvider): the last byte is the arbitrary separator; the rest
// holds the five fields X1, X, X2, Y1, Y2 in turn, each ended by a backslash and one more
// character ("\\\\" stands for a backslash inside a field).

#include "CoreEntry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace {

const CoreEntry native = NativeCoreEntry();
const CoreEntry portable = PortableCoreEntry();

// libFuzzer saves the whole input; this names the check and the start of the text.
[[noreturn]] void fail(const char* what, std::string_view text, char separator) {
    std::fprintf(stderr, "%s: separator 0x%02X, text of %zu bytes '%.*s'\n", what,
                 static_cast<unsigned char>(separator), text.size(),
                 static_cast<int>(std::min<size_t>(text.size(), 200)), text.data());
    std::abort();
}

// Whether a written number can be read back at all with this separator: one that is a
// digit, a sign, an exponent letter or a space runs into the rest of the number
// ("1E-5" with 'E' as the separator is not a number), as it would for the user.
bool separatorIsDistinct(char separator) {
    return std::string_view("0123456789+-Ee ").find(separator) == std::string_view::npos;
}

void checkReadsBack(const std::string& written, char separator) {
    if (separatorIsDistinct(separator) && !native.textToNumber(written, separator))
        fail("written number is not read back", written, separator);
}

void checkField(std::string_view text, char separator) {
    const std::optional<ExtendedBits> a = native.textToNumber(text, separator);
    const std::optional<ExtendedBits> b = portable.textToNumber(text, separator);
    if (a.has_value() != b.has_value() || (a && (a->sig != b->sig || a->signExp != b->signExp)))
        fail("native and portable read a text differently", text, separator);
    if (!a)
        return;
    const std::string written = native.numberToText(*a, separator);
    if (written != portable.numberToText(*a, separator))
        fail("native and portable write a number differently", text, separator);
    checkReadsBack(written, separator);
    const std::optional<std::string> writtenDouble = native.doubleToText(*a, separator);
    if (writtenDouble != portable.doubleToText(*a, separator))
        fail("native and portable write a double differently", text, separator);
    if (writtenDouble)
        checkReadsBack(*writtenDouble, separator);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider provider(data, size);
    const char anySeparator = provider.ConsumeIntegral<char>();
    std::string fields[5];
    for (std::string& field : fields)
        field = provider.ConsumeRandomLengthString();

    for (const char separator : {',', '.', anySeparator}) {
        for (const std::string& field : fields)
            checkField(field, separator);
        const auto [line, failed] =
            native.interpolate(fields[0], fields[1], fields[2], fields[3], fields[4], separator);
        if (std::pair(line, failed) !=
            portable.interpolate(fields[0], fields[1], fields[2], fields[3], fields[4], separator))
            fail("native and portable requests differ",
                 fields[0] + "|" + fields[1] + "|" + fields[2] + "|" + fields[3] + "|" + fields[4],
                 separator);
        if (!failed)
            checkReadsBack(line, separator);
    }
    return 0;
}
