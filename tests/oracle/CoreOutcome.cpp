/*
 * Turns one InterpolateFields call into a RequestOutcome: an empty kind with the text, or the
 * caught type's name with its message.
 */
#include "CoreOutcome.h"

#include "Failures.h"
#include "InterpolateFields.h"

RequestOutcome CoreOutcome(std::string_view x1, std::string_view x, std::string_view x2,
                           std::string_view y1, std::string_view y2, char separator) {
    try {
        return {"", InterpolateFields(x1, x, x2, y1, y2, separator)};
    } catch (const EConvertError& e) {
        return {"EConvertError", e.Message()};
    } catch (const EZeroDivide& e) {
        return {"EZeroDivide", e.Message()};
    } catch (const EInvalidOp& e) {
        return {"EInvalidOp", e.Message()};
    } catch (const EOverflow& e) {
        return {"EOverflow", e.Message()};
    } catch (const Exception& e) {
        // Handlers are tried in order, so this one sits below the named types; the prefix keeps
        // other failures distinct from them.
        return {std::string("unexpected ") + e.ClassName(), e.Message()};
    } catch (const std::exception& e) {
        return {"unexpected std::exception", e.what()};
    }
}
