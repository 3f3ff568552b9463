#pragma once

// The decimal separator of the user's locale, as named by LC_ALL, else LC_NUMERIC,
// else LANG; '.' when the locale is not installed or its separator is not one byte.
char LocaleDecimalSeparator();
