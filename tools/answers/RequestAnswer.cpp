/*
 * Turns requests into output lines. AnswerLine first rejects a line with the wrong number of
 * fields and hands the others to AnswerRequest, which computes the outcome and picks the form of
 * the answer by its type. Either way one call adds one line to out.
 */
#include "RequestAnswer.h"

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
void answerMalformed(long number, std::string_view what, size_t count, OutputLines& out) {
    // put does not check for room, so a new message must fit: the longest line now takes 12 + 20 +
    // 2 + 42 + 20 = 96 bytes, with 64-bit numbers at their widest.
    char text[160];
    char* end = std::begin(text);
    auto put = [&end](std::string_view s) { end = std::copy(s.begin(), s.end(), end); };
    put("error: line ");
    end = std::to_chars(end, std::end(text), number).ptr;
    put(": ");
    put(what);
    if (count > 0)
        end = std::to_chars(end, std::end(text), count).ptr;
    out.add(std::string_view(text, end - text));
}

} // namespace

bool AnswerRequest(const FieldTexts& f, char separator, OutputLines& out) {
    // Not thrown: a throw per failing line would cost more than the lines themselves.
    InterpolationOutcome outcome =
        InterpolateFieldsOutcome(f[0], f[1], f[2], f[3], f[4], separator);
    // The generic handler matches the text and NotANumber equally well, but a non-template is
    // preferred, so it receives only the other failures.
    return std::visit(Overloaded{[&](std::string& text) {
                                     out.add(text);
                                     return true;
                                 },
                                 [&](NotANumber failure) {
                                     out.addQuoting(NotANumberLinePieces(failure.fieldText));
                                     return false;
                                 },
                                 [&](auto& failure) {
                                     out.addFailure(failure);
                                     return false;
                                 }},
                      outcome);
}

void AnswerLine(const LineFields& line, long number, char separator, OutputLines& out) {
    // A line that is empty or holds just a CR still splits into one empty field, so it is told
    // apart here, before the count check.
    if (line.count == 1 && line.first[0].empty())
        return answerMalformed(number, "empty line, expected 5 fields separated by TAB", 0, out);
    if (line.count != kFieldCount)
        return answerMalformed(number, "expected 5 fields separated by TAB, found ", line.count,
                               out);
    AnswerRequest(line.first, separator, out);
}
