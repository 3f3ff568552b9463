#pragma once

#include <string_view>
#include <vector>

// What the command line asks for.
struct Options {
    enum class Action { Answer, Help, Version };
    Action action = Action::Answer;
    // The decimal separator given with -s; '\0' when none was given.
    char separator = '\0';
    // The threads that answer standard input; 0 when not given.
    int jobs = 0;
    // The five numbers of a request given as arguments, or none.
    std::vector<std::string_view> numbers;
};

constexpr int kMaxJobs = 256;

// Reads the command line (argv[0] the program's name) into options, in the C library's
// way: long options by any unambiguous prefix, values attached or following. When it is
// wrong, says why on standard error and gives false.
bool ParseOptions(int argc, char** argv, Options& options);
