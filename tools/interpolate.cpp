// interpolate: the calculator's request for scripts, one from the arguments or one per
// line of standard input.

#include "CheckedIo.h"
#include "Complaints.h"
#include "LineLoop.h"
#include "LocaleDecimalSeparator.h"
#include "Options.h"
#include "RequestAnswer.h"
#include "StandardDescriptors.h"
#include "StopSignals.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <sched.h>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::string_view kUsage =
    "Usage: interpolate [OPTION]... [--] [X1 X X2 Y1 Y2]\n"
    "Print the value at X of the line through (X1, Y1) and (X2, Y2).\n"
    "\n"
    "Without the five numbers, read one request per line from standard input:\n"
    "X1, X, X2, Y1 and Y2 separated by TAB. Each line gets one line of output:\n"
    "the result, or the failure as 'ClassName: message'.\n"
    "\n"
    "  -s, --separator C  use C as the decimal separator (default: the locale's)\n"
    "  -j, --jobs N       answer standard input on N threads (default: one for each\n"
    "                     processor the program may run on)\n"
    "      --help         show this help and exit\n"
    "      --version      show the version and exit\n"
    "\n"
    "Put -- before the numbers when the first of them is negative.\n"
    "Exit status: 0 on success (and once standard input is read and answered), 1 when\n"
    "the request from the arguments fails or reading, writing or memory fails, 2 on\n"
    "wrong usage.\n";

// Turns the outcome of the write into an exit status. The callers run without StopOnSignals, so no
// stop signal is recorded and the error is an errno, not kStopped.
int writeOut(std::span<const std::string_view> pieces) {
    if (const int error = LineOutput(STDOUT_FILENO).write(pieces)) {
        ComplainOf("write", error);
        return 1;
    }
    return 0;
}

int writeOut(std::string_view text) {
    return writeOut(std::span<const std::string_view>(&text, 1));
}

// Counts the processors in the affinity mask, so that a run bound to 2 of 16 gets 2 threads. Where
// the mask cannot be read, the hardware's count stands in; that may be 0 when unknown, hence the
// lower bound of 1.
int processorsAvailable() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

int run(int argc, char** argv) {
    bool outputClosed = false;
    // Comes before anything that may open a descriptor, which could otherwise land on 0, 1 or 2.
    if (!FillClosedStandardDescriptors(outputClosed)) {
        Complain(std::string("/dev/null: ") + std::strerror(errno));
        return 1;
    }
    Options options;
    if (!ParseOptions(argc, argv, options))
        return 2;
    if (options.action == Options::Action::Help)
        return writeOut(kUsage);
    if (options.action == Options::Action::Version)
        return writeOut("interpolate " INTERPOLATION_VERSION "\n");

    const char separator = options.separator ? options.separator : LocaleDecimalSeparator();
    if (options.numbers.empty()) {
        // As cat does: with nowhere to write, nothing is read.
        if (outputClosed) {
            // No call has failed yet, so EBADF is named outright. The other modes need no such
            // check: their write to the read-only /dev/null fails with it.
            Complain(std::string("standard output: ") + std::strerror(EBADF));
            return 1;
        }
        // The handlers must stand before the first read. A request from the arguments keeps the
        // signals' default actions.
        StopOnSignals(STDIN_FILENO);
        const int status = RunLineLoop(STDIN_FILENO, STDOUT_FILENO, separator,
                                       options.jobs ? options.jobs : processorsAvailable());
        // Looked at once the loop has returned, so a stop signal takes precedence over the loop's
        // own status.
        if (const int signal = StopSignal())
            EndBySignal(signal);
        return status;
    }
    if (options.numbers.size() != kFieldCount) {
        ComplainOfUsage("expected 5 numbers (X1 X X2 Y1 Y2), found " +
                        std::to_string(options.numbers.size()));
        return 2;
    }
    const FieldTexts fields{options.numbers[0], options.numbers[1], options.numbers[2],
                            options.numbers[3], options.numbers[4]};
    OutputLines answer;
    // On failure the answer holds the failure's text, which goes to standard error. An error in
    // writing it is not looked at, as the status is 1 either way.
    if (!AnswerRequest(fields, separator, answer)) {
        answer.writeEach([](std::span<const std::string_view> pieces) {
            for (std::string_view piece : pieces)
                if (const int error = WriteAll(STDERR_FILENO, piece))
                    return error;
            return 0;
        });
        return 1;
    }
    // The pieces go through writeOut, which complains of a failure itself and gives 1, where the
    // lambda above gives an errno.
    return answer.writeEach(
        [](std::span<const std::string_view> pieces) { return writeOut(pieces); });
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Complain builds its line on the stack, so it still works here.
        Complain("out of memory");
        return 1;
    }
}
