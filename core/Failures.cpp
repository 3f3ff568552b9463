#include "Failures.h"

EConvertError::EConvertError(const std::string& fieldText)
    : Exception("'" + fieldText + "' is not a valid floating point value") {}

std::string FailureLine(const Exception& failure) {
    return std::string(failure.ClassName()) + ": " + failure.Message();
}
