#pragma once

// What goes wrong, told on standard error, one whole line each.

#include <string_view>

// "interpolate: MESSAGE" on standard error. Nothing is left to report a failure of that
// write to, so it is not looked at.
void Complain(std::string_view message);

// Wrong usage: "interpolate: PROBLEM" (unless the problem is empty, already told), then the
// pointer to --help.
void ComplainOfUsage(std::string_view problem);

// "interpolate: WHAT error: REASON", from the errno of the failure.
void ComplainOf(std::string_view what, int error);

// "interpolate: line N: out of memory": memory ran out on line N, the first not answered.
void ComplainOfMemory(long line);
