#pragma once

#include <cstddef>
#include <string_view>
#include <sys/types.h>

// Reads and writes on file descriptors with every failure given back: interruptions are
// retried, and a descriptor left non-blocking by the caller is waited on.

// Writes all of data: 0, or the errno of the failure.
int WriteAll(int fd, std::string_view data);

// Reads at most size bytes: how many were read, 0 at the end of the input, or -errno.
ssize_t ReadSome(int fd, char* data, size_t size);

// True when a read of fd would not wait: input is there, or its end or an error is.
bool InputPending(int fd);

// True when the output is the input, as cat sees it: both are the same regular file, with
// input left to read. Answers written there would be read back as requests, and so on.
bool InputIsOutput(int input, int output);

// "interpolate: MESSAGE" on standard error. Nothing is left to report a failure of that
// write to, so it is not looked at.
void Complain(std::string_view message);

// Wrong usage: "interpolate: PROBLEM" (unless the problem is empty, already told), then the
// pointer to --help.
void ComplainOfUsage(std::string_view problem);

// "interpolate: WHAT error: REASON", from the errno of the failure.
void ComplainOf(std::string_view what, int error);
