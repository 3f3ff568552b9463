#include "Options.h"

#include "Complaints.h"

#include <charconv>
#include <getopt.h>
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

constexpr int kHelp = 256;
constexpr int kVersion = 257;

const option kLongOptions[] = {
    {"separator", required_argument, nullptr, 's'},
    {"jobs", required_argument, nullptr, 'j'},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

} // namespace

bool ParseOptions(int argc, char** argv, Options& options) {
    // The parser's messages name the program as every other message does, whatever path
    // it was started by. '+': the options end at the first number, so that a negative one
    // after it is not taken for an option.
    std::vector<char*> args(argv, argv + argc);
    char name[] = "interpolate";
    args[0] = name;
    optind = 1;
    int option;
    while ((option = getopt_long(argc, args.data(), "+s:j:", kLongOptions, nullptr)) != -1) {
        std::string problem;
        switch (option) {
        case 's':
            problem = separatorProblem(optarg);
            options.separator = optarg[0];
            break;
        case 'j':
            problem = jobsProblem(optarg, options.jobs);
            break;
        case kHelp:
            options.action = Options::Action::Help;
            return true;
        case kVersion:
            options.action = Options::Action::Version;
            return true;
        default:
            // An option that is none of ours but reads as the start of a negative number.
            if (isDigit(optopt) || optopt == '.' || optopt == ',')
                Complain("put '--' before the numbers when the first of them is negative");
            ComplainOfUsage("");
            return false;
        }
        if (!problem.empty()) {
            ComplainOfUsage(problem);
            return false;
        }
    }
    options.numbers.assign(args.begin() + optind, args.end());
    return true;
}
