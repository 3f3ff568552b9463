/*
 * Builds one-line messages in fixed stack buffers and writes them to standard error. The more
 * specific complaints put their text together first and pass it to Complain, which adds the
 * program's name and the LF. The results of the writes are dropped.
 */
#include "Complaints.h"

#include "CheckedIo.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
#include <unistd.h>

void Complain(std::string_view message) {
    // One write where it fits, so that the line is not split among other programs' lines
    // on a shared standard error; built without allocating, as memory may be what ran out.
    constexpr std::string_view prefix = "interpolate: ";
    char line[4096];
    // The prefix takes 13 bytes and the LF 1, so a message of up to 4082 bytes goes out in one
    // write.
    if (prefix.size() + message.size() + 1 > sizeof line) {
        WriteAll(STDERR_FILENO, prefix);
        WriteAll(STDERR_FILENO, message);
        WriteAll(STDERR_FILENO, "\n");
        return;
    }
    char* out = std::copy(prefix.begin(), prefix.end(), line);
    out = std::copy(message.begin(), message.end(), out);
    *out++ = '\n';
    WriteAll(STDERR_FILENO, std::string_view(line, out - line));
}

void ComplainOf(std::string_view what, int error) {
    constexpr std::string_view middle = " error: ";
    const std::string_view reason = strerror(error);
    // Holds the longest case: 64 bytes of what, 8 of middle and 400 of reason make 472.
    char message[512];
    what = what.substr(0, 64);
    char* out = std::copy(what.begin(), what.end(), message);
    out = std::copy(middle.begin(), middle.end(), out);
    out = std::copy(reason.begin(), reason.begin() + std::min<size_t>(reason.size(), 400), out);
    Complain(std::string_view(message, out - message));
}

void ComplainOfUsage(std::string_view problem) {
    if (!problem.empty())
        Complain(problem);
    WriteAll(STDERR_FILENO, "Try 'interpolate --help' for more information.\n");
}

void ComplainOfMemory(long line) {
    // The number starts at offset 5, over the terminating zero. With at most 20 characters for it
    // and 15 for the ending, 40 bytes are used.
    char message[64] = "line ";
    char* out = std::to_chars(message + 5, std::end(message), line).ptr;
    constexpr std::string_view what = ": out of memory";
    out = std::copy(what.begin(), what.end(), out);
    Complain(std::string_view(message, out - message));
}
