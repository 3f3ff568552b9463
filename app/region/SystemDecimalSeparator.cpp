/*
 * Asks Qt for a locale's decimal point and reduces it to one char, choosing between the system
 * locale and the desktop's region.
 */
#include "SystemDecimalSeparator.h"

#include "DecimalSeparatorFrom.h"

#include <QLocale>

namespace {

char separatorOf(const QLocale& locale) {
    return DecimalSeparatorFrom(locale.decimalPoint().toUtf8().toStdString());
}

} // namespace

char SystemDecimalSeparator() {
    return separatorOf(QLocale::system());
}

char RegionDecimalSeparator(const QString& region) {
    // An LC_ALL set to nothing counts as unset.
    if (!qEnvironmentVariableIsEmpty("LC_ALL") || region.isEmpty())
        return SystemDecimalSeparator();
    return separatorOf(QLocale(region));
}
