/*
 * Looks up the user's decimal separator through a temporary locale object, so the process's own
 * locale setting is left untouched.
 */
#include "LocaleDecimalSeparator.h"

#include "DecimalSeparatorFrom.h"

#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

namespace {

const char* numericLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty string counts as unset, and the next is tried.
        if (value && *value)
            return value;
    }
    return "C";
}

} // namespace

char LocaleDecimalSeparator() {
    locale_t locale = newlocale(LC_NUMERIC_MASK, numericLocaleName(), locale_t{});
    if (!locale)
        return '.';
    const char separator = DecimalSeparatorFrom(nl_langinfo_l(RADIXCHAR, locale));
    freelocale(locale);
    return separator;
}
