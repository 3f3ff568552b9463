/*
 * Keeps one separator for the whole process, returned unchecked as last set.
 */
#include "DecimalSeparator.h"

namespace {

char decimalSeparator = '.';

} // namespace

char DecimalSeparator() {
    return decimalSeparator;
}

void SetDecimalSeparator(char separator) {
    decimalSeparator = separator;
}
