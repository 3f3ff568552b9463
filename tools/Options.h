#pragma once

#include <string>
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

// Reads the arguments after the program's name into options. Gives the reason when they are
// wrong, as a sentence without the program's name; an empty string when they are right.
std::string ParseOptions(const std::vector<std::string_view>& args, Options& options);
