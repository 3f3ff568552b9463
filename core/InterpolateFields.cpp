#include "InterpolateFields.h"

#include "Extended.h"
#include "NumberToText.h"
#include "TextToNumber.h"

#include <cmath>
#include <optional>
#include <type_traits>

namespace {

// Nearest double; nothing when the magnitude is 2^1024 - 2^970 or more.
std::optional<double> roundToDouble(Extended v) {
    const double d = v.toDouble();
    if (std::isinf(d))
        return std::nullopt;
    return d;
}

constexpr size_t kFields = 5;

enum class Failure { none, notANumber, zeroDivide, invalidOp, overflow };

// Where a request ends: its value Y, or the failure, with the field that is no number.
struct Reckoning {
    Failure failure;
    size_t field;
    Extended y;
};

Reckoning reckon(const std::string_view (&texts)[kFields], char decimalSeparator) {
    // Kept as the doubles they are, and widened where the formula takes them: each is then
    // stored once, and read back long after.
    double inputs[kFields];
    for (size_t i = 0; i < kFields; ++i) {
        const std::optional<Extended> value = TextToNumber(texts[i], decimalSeparator);
        if (!value)
            return {Failure::notANumber, i, {}};
        const std::optional<double> rounded = roundToDouble(*value);
        if (!rounded)
            return {Failure::overflow, i, {}};
        inputs[i] = *rounded;
    }
    const Extended x1 = Extended::fromDouble(inputs[0]);
    const Extended x = Extended::fromDouble(inputs[1]);
    const Extended x2 = Extended::fromDouble(inputs[2]);
    const Extended y1 = Extended::fromDouble(inputs[3]);
    const Extended y2 = Extended::fromDouble(inputs[4]);

    const Extended dy = y2 - y1;
    const Extended dx = x2 - x1;
    if (dx.isZero())
        return {dy.isZero() ? Failure::invalidOp : Failure::zeroDivide, 0, {}};
    const Extended q = dy / dx;
    const Extended r = x2 - x;
    const Extended p = q * r;
    const Extended y = y2 - p;
    const std::optional<double> rounded = roundToDouble(y);
    if (!rounded)
        return {Failure::overflow, 0, {}};
    return {Failure::none, 0, Extended::fromDouble(*rounded)};
}

// The forms of a request share the one switch below, and differ only in what they do with a
// failure: Throw throws it, Return gives it back as the outcome.
struct Throw {
    template <typename Failure, typename... Arguments>
    [[noreturn, gnu::always_inline]] static std::string fail(Arguments... arguments) {
        throw Failure(arguments...);
    }
};

struct Return {
    template <typename Failure, typename... Arguments>
    [[gnu::always_inline]] static InterpolationOutcome fail(Arguments... arguments) {
        if constexpr (std::is_same_v<Failure, EConvertError>)
            return NotANumber{arguments...};
        else
            return Failure(arguments...);
    }
};

// Inlined into each form, so that a failure is thrown from the request's own frame with
// nothing alive in it to destroy: every frame and every clean-up the unwinder meets between
// there and the caller's catch costs about as much as a whole request.
template <typename Form>
[[gnu::always_inline]] inline auto answer(const std::string_view (&texts)[kFields],
                                          char decimalSeparator) {
    using Answer = decltype(Form::template fail<EZeroDivide>());
    const Reckoning request = reckon(texts, decimalSeparator);
    switch (request.failure) {
    case Failure::none:
        break;
    case Failure::notANumber:
        return Form::template fail<EConvertError>(texts[request.field]);
    case Failure::zeroDivide:
        return Form::template fail<EZeroDivide>();
    case Failure::invalidOp:
        return Form::template fail<EInvalidOp>();
    case Failure::overflow:
        return Form::template fail<EOverflow>();
    }
    return Answer(NumberToText(request.y, decimalSeparator));
}

} // namespace

std::string InterpolateFields(std::string_view x1Text, std::string_view xText,
                              std::string_view x2Text, std::string_view y1Text,
                              std::string_view y2Text, char decimalSeparator) {
    const std::string_view texts[] = {x1Text, xText, x2Text, y1Text, y2Text};
    return answer<Throw>(texts, decimalSeparator);
}

InterpolationOutcome InterpolateFieldsOutcome(std::string_view x1Text, std::string_view xText,
                                              std::string_view x2Text, std::string_view y1Text,
                                              std::string_view y2Text, char decimalSeparator) {
    const std::string_view texts[] = {x1Text, xText, x2Text, y1Text, y2Text};
    return answer<Return>(texts, decimalSeparator);
}

std::string OutcomeLine(InterpolationOutcome outcome) {
    return std::visit(
        [](auto&& result) -> std::string {
            using Result = std::decay_t<decltype(result)>;
            if constexpr (std::is_same_v<Result, std::string>) {
                return std::move(result);
            } else if constexpr (std::is_same_v<Result, NotANumber>) {
                return JoinedLine(NotANumberLinePieces(result.fieldText));
            } else {
                return FailureLine(result);
            }
        },
        std::move(outcome));
}
