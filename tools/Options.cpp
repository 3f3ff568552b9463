#include "Options.h"

#include <charconv>
#include <string>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Why c cannot be the decimal separator, or nothing when it can: the numbers written with it
// must read back as they were meant, and the lines must still split into their fields.
std::string separatorProblem(std::string_view value) {
    if (value.size() != 1)
        return "the separator must be one byte, not " + quoted(value) + " (" +
               std::to_string(value.size()) + " bytes)";
    const char c = value[0];
    const std::string cannot = "the separator cannot be ";
    if (isDigit(c))
        return cannot + quoted(value) + ": it is a digit";
    if (c == '+' || c == '-')
        return cannot + quoted(value) + ": it is a sign";
    if (c == 'E' || c == 'e')
        return cannot + quoted(value) + ": it starts an exponent";
    if (c == ' ')
        return cannot + "a space: spaces may stand around a number";
    if (c == '\t')
        return cannot + "a TAB: it separates the fields";
    if (c == '\n' || c == '\r')
        return cannot + "a line break: it ends a request";
    if (c == '\0')
        return cannot + "a NUL byte";
    return "";
}

std::string jobsProblem(std::string_view value, int& jobs) {
    const char* end = value.data() + value.size();
    auto [stop, error] = std::from_chars(value.data(), end, jobs);
    if (error != std::errc() || stop != end || jobs < 1 || jobs > kMaxJobs)
        return "the number of jobs must be a whole number from 1 to " + std::to_string(kMaxJobs) +
               ", not " + quoted(value);
    return "";
}

// An option that is none of ours but reads as the start of a negative number.
bool looksNegative(std::string_view arg) {
    return arg.size() > 1 && arg[0] == '-' && (isDigit(arg[1]) || arg[1] == '.' || arg[1] == ',');
}

} // namespace

std::string ParseOptions(const std::vector<std::string_view>& args, Options& options) {
    size_t i = 0;
    for (; i < args.size() && args[i].size() > 1 && args[i][0] == '-'; ++i) {
        const std::string_view arg = args[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg == "--help") {
            options.action = Options::Action::Help;
            return "";
        }
        if (arg == "--version") {
            options.action = Options::Action::Version;
            return "";
        }
        // -s C, -sC, --separator C, --separator=C; the same for -j and --jobs.
        char name = '\0';
        std::string_view value;
        bool valueFollows = false;
        for (const auto& [shortName, longName] : {std::pair{'s', "--separator"}, {'j', "--jobs"}}) {
            const std::string_view longOption = longName;
            if (arg == longOption || arg == std::string{'-', shortName}) {
                valueFollows = true;
            } else if (arg.starts_with(longOption) && arg[longOption.size()] == '=') {
                value = arg.substr(longOption.size() + 1);
            } else if (arg[0] == '-' && arg[1] == shortName) {
                value = arg.substr(2);
            } else {
                continue;
            }
            name = shortName;
            break;
        }
        if (name == '\0') {
            std::string problem = "unknown option " + quoted(arg);
            if (looksNegative(arg))
                problem += "; put '--' before the numbers when the first of them is negative";
            return problem;
        }
        if (valueFollows) {
            if (++i == args.size())
                return "option " + quoted(arg) + " needs " +
                       (name == 's' ? "a character" : "a number");
            value = args[i];
        }
        std::string problem;
        if (name == 's') {
            problem = separatorProblem(value);
            options.separator = value.empty() ? '\0' : value[0];
        } else {
            problem = jobsProblem(value, options.jobs);
        }
        if (!problem.empty())
            return problem;
    }
    options.numbers.assign(args.begin() + i, args.end());
    return "";
}
