/*
 * Sends six requests through the form that returns its outcome and compares each with a text made
 * of the alternative's name and message. The class name is part of that text, so a right message
 * in the wrong failure class still fails.
 */
#include "InterpolateFields.h"

#include <gtest/gtest.h>
#include <string>
#include <type_traits>

namespace {

// The alternative the outcome holds and its text: the result, or the failure's message.
std::string describe(const InterpolationOutcome& outcome) {
    return std::visit(
        [](const auto& alternative) -> std::string {
            // The alternative arrives as a const reference, so its type must be decayed before it
            // can equal std::string. The branch is chosen at compile time because a string has no
            // ClassName() or Message().
            if constexpr (std::is_same_v<std::decay_t<decltype(alternative)>, std::string>)
                return "result " + alternative;
            else
                return std::string(alternative.ClassName()) + " " + alternative.Message();
        },
        outcome);
}

TEST(InterpolateFieldsOutcome, GivesBackWhatInterpolateFieldsThrows) {
    struct Case {
        const char* fields[5];
        const char* outcome;
    };
    // The last row has only finite doubles as input, but 1E308 - 2E308 / 1 * 2 is -3E308, past the
    // double range.
    const Case cases[] = {
        {{"0", "1", "3", "0", "1"}, "result 0,333333333333333"},
        {{"0", "x", "1", "0", "y"}, "EConvertError 'x' is not a valid floating point value"},
        {{"1E400", "x", "1", "0", "1"}, "EOverflow Floating point overflow"},
        {{"2", "0", "2", "1", "5"}, "EZeroDivide Floating point division by zero"},
        {{"0", "0", "0", "0", "0"}, "EInvalidOp Invalid floating point operation"},
        {{"0", "-1", "1", "-1E308", "1E308"}, "EOverflow Floating point overflow"},
    };
    for (const Case& c : cases) {
        const char* const* f = c.fields;
        EXPECT_EQ(describe(InterpolateFieldsOutcome(f[0], f[1], f[2], f[3], f[4], ',')), c.outcome);
    }
}

} // namespace
