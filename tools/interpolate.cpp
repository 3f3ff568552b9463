// interpolate: the calculator's request for scripts, one from the arguments or one per
// line of standard input.

#include "Failures.h"
#include "InterpolateFields.h"
#include "LocaleSeparator.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

constexpr int kFieldCount = 5;

constexpr const char* kUsage =
    "Usage: interpolate [OPTION]... [--] [X1 X X2 Y1 Y2]\n"
    "Print the value at X of the line through (X1, Y1) and (X2, Y2).\n"
    "\n"
    "Without the five numbers, read one request per line from standard input:\n"
    "X1, X, X2, Y1 and Y2 separated by TAB. Each line gets one line of output:\n"
    "the result, or the failure as 'ClassName: message'.\n"
    "\n"
    "  -s, --separator C  use C as the decimal separator (default: the locale's)\n"
    "      --help         show this help and exit\n"
    "      --version      show the version and exit\n"
    "\n"
    "Put -- before the numbers when the first of them is negative.\n"
    "Exit status: 0 on success (and once standard input is read), 1 when the request\n"
    "from the arguments fails, 2 on wrong usage.\n";

int usageError(const std::string& message) {
    std::cerr << "interpolate: " << message << " (try 'interpolate --help')\n";
    return 2;
}

std::string request(const std::vector<std::string_view>& f, char separator) {
    return InterpolateFields(f[0], f[1], f[2], f[3], f[4], separator);
}

std::string failureLine(const Exception& failure) {
    return std::string(failure.ClassName()) + ": " + failure.Message();
}

template <class... Visitor> struct Overloaded : Visitor... { using Visitor::operator()...; };

// Clang before 17 deduces no aggregate's template arguments by itself.
template <class... Visitor> Overloaded(Visitor...) -> Overloaded<Visitor...>;

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string_view::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

int runLines(char separator) {
    const bool interactive = isatty(STDOUT_FILENO);
    // Reading from a stream tied to std::cout flushes it first, which would write every
    // line on its own; a terminal gets its flush after each line below.
    std::cin.tie(nullptr);
    std::string line;
    std::string out;
    for (long lineNumber = 1; std::getline(std::cin, line); ++lineNumber) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string_view> fields = splitFields(line);
        if (fields.size() != kFieldCount) {
            out = "error: line " + std::to_string(lineNumber) + ": expected 5 fields separated " +
                  "by TAB, found " + std::to_string(fields.size());
        } else {
            // Not thrown: a throw per failing line would cost more than the lines themselves.
            InterpolationOutcome outcome = InterpolateFieldsOutcome(
                fields[0], fields[1], fields[2], fields[3], fields[4], separator);
            out = std::visit(
                Overloaded{[](std::string& text) { return std::move(text); },
                           [](const Exception& failure) { return failureLine(failure); }},
                outcome);
        }
        std::cout << out << '\n';
        if (interactive)
            std::cout.flush();
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string_view> args(argv + 1, argv + argc);
    size_t i = 0;
    bool separatorGiven = false;
    char separator = '.';
    for (; i < args.size() && args[i].size() > 1 && args[i][0] == '-'; ++i) {
        const std::string_view arg = args[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--version") {
            std::cout << "interpolate " INTERPOLATION_VERSION "\n";
            return 0;
        }
        std::string_view value;
        if (arg == "-s" || arg == "--separator") {
            if (++i == args.size())
                return usageError("option '" + std::string(arg) + "' needs a character");
            value = args[i];
        } else if (arg.starts_with("--separator=")) {
            value = arg.substr(arg.find('=') + 1);
        } else {
            return usageError("unknown option '" + std::string(arg) + "'");
        }
        if (value.size() != 1)
            return usageError("the separator must be one character, not '" + std::string(value) +
                              "'");
        separator = value[0];
        separatorGiven = true;
    }
    if (!separatorGiven)
        separator = LocaleDecimalSeparator();

    const std::vector<std::string_view> fields(args.begin() + i, args.end());
    if (fields.empty())
        return runLines(separator);
    if (fields.size() != kFieldCount)
        return usageError("expected 5 numbers (X1 X X2 Y1 Y2), found " +
                          std::to_string(fields.size()));
    try {
        std::cout << request(fields, separator) << '\n';
        return 0;
    } catch (const Exception& failure) {
        std::cerr << failureLine(failure) << '\n';
        return 1;
    }
}
