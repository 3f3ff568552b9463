#include "InterpolateFields.h"
#include "Failures.h"

#include <gtest/gtest.h>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace {

struct Request {
    const char* x1;
    const char* x;
    const char* x2;
    const char* y1;
    const char* y2;
};

std::string interpolate(const Request& r, char separator = ',') {
    return InterpolateFields(r.x1, r.x, r.x2, r.y1, r.y2, separator);
}

struct ResultCase {
    Request request;
    const char* result;
};

const ResultCase kResults[] = {
    {{"0", "5", "10", "0", "100"}, "50"},
    {{"1", "2", "3", "10", "30"}, "20"},
    {{"0", "1", "4", "0", "1"}, "0,25"},
    {{"0", "1", "3", "0", "1"}, "0,333333333333333"},
    {{"0", "3", "1", "0", "1"}, "3"},                 // extrapolation to the right
    {{"0", "-2", "1", "0", "1"}, "-2"},               // and to the left
    {{"3", "1", "0", "1", "0"}, "0,333333333333333"}, // X1 above X2
    {{"0", "7", "1", "5", "5"}, "5"},                 // Y1 = Y2
    // X = X2 gives Y2 exactly, since the product is zero.
    {{"0", "1", "1", "0", "0,2000976225863495"}, "0,20009762258635"},
    // X = X1 need not give Y1: the line is anchored at the second point.
    {{"0", "0", "3", "1E-30", "1"}, "0"},
    // A negative zero result is written without its sign.
    {{"0", "1", "1", "-1", "-0"}, "0"},
    {{"1E-400", "1", "1", "0", "1"}, "1"}, // an input that underflows is zero
};

TEST(InterpolateFields, Results) {
    for (const ResultCase& c : kResults) {
        const Request& r = c.request;
        EXPECT_EQ(interpolate(r), c.result)
            << r.x1 << " | " << r.x << " | " << r.x2 << " | " << r.y1 << " | " << r.y2;
    }
}

TEST(InterpolateFields, UsesTheSeparatorItIsGiven) {
    EXPECT_EQ(interpolate({"0", "1", "4", "0", "1"}, '.'), "0.25");
    EXPECT_EQ(interpolate({"0", "0.5", "1", "0", "3"}, '.'), "1.5");
    EXPECT_THROW(interpolate({"0", "0,5", "1", "0", "3"}, '.'), EConvertError);
    EXPECT_THROW(interpolate({"0", "0.5", "1", "0", "3"}, ','), EConvertError);
}

struct FailureCase {
    Request request;
    const std::type_info& type;
    const char* message;
};

const FailureCase kFailures[] = {
    {{"0", "0", "0", "0", "0"}, typeid(EInvalidOp), "Invalid floating point operation"},
    {{"2", "0", "2", "1", "5"}, typeid(EZeroDivide), "Floating point division by zero"},
    {{"", "0", "1", "0", "1"}, typeid(EConvertError), "'' is not a valid floating point value"},
    {{"0", "1.5", "1", "0", "1"},
     typeid(EConvertError),
     "'1.5' is not a valid floating point value"},
    {{" 1 000 ", "0", "1", "0", "1"},
     typeid(EConvertError),
     "' 1 000 ' is not a valid floating point value"},
    // Text bytes are quoted back as they are, whatever they are.
    {{"0", "1", "1", "0", "\xd0\xb4\xff\x01"},
     typeid(EConvertError),
     "'\xd0\xb4\xff\x01' is not a valid floating point value"},
    {{"0", "1", "1E400", "0", "1"}, typeid(EOverflow), "Floating point overflow"},
    {{"0", "1", "1", "0", "1,7976931348623159E308"}, typeid(EOverflow), "Floating point overflow"},
    // Every input is a double, but the result is not.
    {{"0", "-1", "1", "-1E308", "1E308"}, typeid(EOverflow), "Floating point overflow"},
    // Only the first failing field in the order X1, X, X2, Y1, Y2 is reported.
    {{"a", "b", "c", "d", "e"}, typeid(EConvertError), "'a' is not a valid floating point value"},
    {{"0", "x", "1", "0", "y"}, typeid(EConvertError), "'x' is not a valid floating point value"},
    {{"1E400", "x", "1", "0", "1"}, typeid(EOverflow), "Floating point overflow"},
};

TEST(InterpolateFields, FailuresInTheOrderOfTheFields) {
    for (const FailureCase& c : kFailures) {
        const Request& r = c.request;
        try {
            interpolate(r);
            ADD_FAILURE() << "no failure for " << r.x1 << " | " << r.x << " | " << r.x2;
        } catch (const Exception& e) {
            EXPECT_EQ(typeid(e), c.type) << e.ClassName();
            EXPECT_EQ(e.Message(), c.message);
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

static_assert(std::is_base_of_v<Exception, EConvertError>);
static_assert(std::is_base_of_v<std::exception, Exception>);
static_assert(std::is_base_of_v<Exception, EExternal>);
static_assert(std::is_base_of_v<EExternal, EMathError>);
static_assert(std::is_base_of_v<EMathError, EZeroDivide>);
static_assert(std::is_base_of_v<EMathError, EInvalidOp>);
static_assert(std::is_base_of_v<EMathError, EOverflow>);
static_assert(!std::is_base_of_v<EExternal, EConvertError>);

} // namespace
