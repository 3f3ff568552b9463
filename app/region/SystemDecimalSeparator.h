#pragma once

#include <QString>

// The decimal separator of the user's locale, by the one-byte rule. One order decides which
// locale that is, at start and on every change:
//   1. LC_ALL, when set;
//   2. else the regional format of the session's desktop, when it keeps one and it is set
//      (RegionWatch.h);
//   3. else LC_NUMERIC, then LANG, as Qt's system locale reads them.

// The separator before the desktop's setting is known: steps 1 and 3.
char SystemDecimalSeparator();

// The separator once the desktop's regional format is `region`, a locale name such as
// "de_DE.UTF-8"; empty when the desktop sets none.
char RegionDecimalSeparator(const QString& region);
