#include "InterpolateFields.h"

#include "Failures.h"
#include "RequestTable.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>

namespace {

// The thrown and the returned form of a request over the one table: each must give the row's
// line, and a failure must be thrown as the very class it is returned as, a field that is no
// number returned as that very field of the request.
TEST(InterpolateFields, BothFormsAnswerTheRequestTable) {
    for (const RequestCase& c : kRequestTable) {
        const char* const* f = c.fields;
        SCOPED_TRACE(std::string(f[0]) + " | " + f[1] + " | " + f[2] + " | " + f[3] + " | " + f[4] +
                     " with '" + c.separator + "'");
        const InterpolationOutcome outcome =
            InterpolateFieldsOutcome(f[0], f[1], f[2], f[3], f[4], c.separator);
        EXPECT_EQ(OutcomeLine(outcome), c.line) << "returned";
        if (const auto* field = std::get_if<NotANumber>(&outcome)) {
            EXPECT_TRUE(std::any_of(f, f + 5, [&](const char* text) {
                return field->fieldText.data() == text;
            })) << "the field quoted is not one of the request's own";
        }
        const std::type_info& returnedType = std::visit(
            [](const auto& alternative) -> const std::type_info& {
                if constexpr (std::is_same_v<std::decay_t<decltype(alternative)>, NotANumber>)
                    return typeid(EConvertError);
                else
                    return typeid(alternative);
            },
            outcome);
        try {
            EXPECT_EQ(InterpolateFields(f[0], f[1], f[2], f[3], f[4], c.separator), c.line)
                << "thrown";
            EXPECT_EQ(returnedType, typeid(std::string)) << "returned a failure, threw none";
        } catch (const Exception& e) {
            EXPECT_EQ(FailureLine(e), c.line) << "thrown";
            EXPECT_EQ(typeid(e), returnedType) << e.ClassName();
            EXPECT_STREQ(e.what(), e.Message().c_str());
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
// A handler for EExternal must not catch a conversion failure, while one for Exception catches
// both kinds.
static_assert(!std::is_base_of_v<EExternal, EConvertError>);

} // namespace
