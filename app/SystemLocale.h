#pragma once

#include <QString>

// The decimal separator of the user's locale, as Qt's system locale reads it from LC_ALL,
// else LC_NUMERIC, else LANG, by the one-byte rule.
char SystemDecimalSeparator();

// The decimal separator once the desktop's regional format has become `region` (a locale
// name such as "de_DE.UTF-8"): LC_ALL, where set, still decides; an empty region means the
// locale the session started with.
char RegionDecimalSeparator(const QString& region);
