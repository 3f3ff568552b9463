/*
 * Turns one request, or one split input line, into one line in Answers. AnswerLine itself answers
 * a line with the wrong number of fields and passes the others to AnswerRequest, which
 * interpolates and adds the result or the failure. A std::bad_alloc is not caught here but left to
 * AnswerBlock, which notes the line it struck.
 */
#include "Answer.h"

#include "InterpolateFields.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string>
#include <variant>

namespace {

template <class... Visitor> struct Overloaded : Visitor... { using Visitor::operator()...; };

// Clang before 17 deduces no aggregate's template arguments by itself.
template <class... Visitor> Overloaded(Visitor...) -> Overloaded<Visitor...>;

// The line number and what is wrong, as one line.
void answerMalformed(long number, std::string_view what, size_t count, Answers& answers) {
    // The copies into this buffer are unchecked, so a longer message must still fit: the longest
    // now takes 12 + 20 + 2 + 42 + 20 = 96 characters, with both numbers at 20.
    char text[160];
    char* out = std::begin(text);
    auto put = [&out](std::string_view s) { out = std::copy(s.begin(), s.end(), out); };
    put("error: line ");
    out = std::to_chars(out, std::end(text), number).ptr;
    put(": ");
    put(what);
    if (count > 0)
        out = std::to_chars(out, std::end(text), count).ptr;
    answers.AddLine(std::string_view(text, out - text));
}

} // namespace

bool AnswerRequest(const RequestFields& f, char separator, Answers& answers) {
    // Not thrown: a throw per failing line would cost more than the lines themselves.
    InterpolationOutcome outcome =
        InterpolateFieldsOutcome(f[0], f[1], f[2], f[3], f[4], separator);
    return std::visit(Overloaded{[&](std::string& text) {
                                     answers.AddLine(text);
                                     return true;
                                 },
                                 [&](auto& failure) {
                                     answers.AddFailure(std::move(failure));
                                     return false;
                                 }},
                      outcome);
}

void AnswerLine(const LineFields& line, long number, char separator, Answers& answers) {
    // A lone empty field means an empty line; without this case it would be answered with "found
    // 1".
    if (line.count == 1 && line.first[0].empty())
        return answerMalformed(number, "empty line, expected 5 fields separated by TAB", 0,
                               answers);
    if (line.count != kFieldCount)
        return answerMalformed(number, "expected 5 fields separated by TAB, found ", line.count,
                               answers);
    AnswerRequest(line.first, separator, answers);
}
