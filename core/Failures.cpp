#include "Failures.h"

EConvertError::EConvertError(const std::string& fieldText)
    : Exception("'" + fieldText + "' is not a valid floating point value") {}
