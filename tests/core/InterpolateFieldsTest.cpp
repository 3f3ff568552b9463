#include "InterpolateFields.h"

#include "Failures.h"
#include "RequestTable.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>

namespace {

// The line of a verdict, its field that is no number quoted from where it lies.
std::string verdictLine(const InterpolationVerdict& verdict) {
    return std::visit(
        [](const auto& alternative) -> std::string {
            using Alternative = std::decay_t<decltype(alternative)>;
            if constexpr (std::is_same_v<Alternative, std::string>) {
                return alternative;
            } else if constexpr (std::is_same_v<Alternative, NotANumber>) {
                std::string line;
                for (std::string_view piece : NotANumberLinePieces(alternative.fieldText))
                    line += piece;
                return line;
            } else {
                return FailureLine(alternative);
            }
        },
        verdict);
}

// The thrown, the returned and the viewed form of a request over the one table: each must
// give the row's line, a failure must be thrown as the very class it is returned as, and the
// view gives the same alternative, the field that is no number for EConvertError.
TEST(InterpolateFields, BothFormsAnswerTheRequestTable) {
    for (const RequestCase& c : kRequestTable) {
        const char* const* f = c.fields;
        SCOPED_TRACE(std::string(f[0]) + " | " + f[1] + " | " + f[2] + " | " + f[3] + " | " + f[4] +
                     " with '" + c.separator + "'");
        const InterpolationOutcome outcome =
            InterpolateFieldsOutcome(f[0], f[1], f[2], f[3], f[4], c.separator);
        EXPECT_EQ(OutcomeLine(outcome), c.line) << "returned";
        const InterpolationVerdict verdict =
            InterpolateFieldsVerdict(f[0], f[1], f[2], f[3], f[4], c.separator);
        EXPECT_EQ(verdictLine(verdict), c.line) << "viewed";
        EXPECT_EQ(verdict.index(), outcome.index()) << "viewed";
        const std::type_info& returnedType = std::visit(
            [](const auto& alternative) -> const std::type_info& { return typeid(alternative); },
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
static_assert(!std::is_base_of_v<EExternal, EConvertError>);

} // namespace
