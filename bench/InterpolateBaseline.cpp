// interpolate_baseline: the command-line tool's standard-input mode written the obvious way
// on the C library, as the reference it is timed against: getline, the baseline request
// for each line, printf. Reads '.' only.

#include "Baseline.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main() {
    char* line = nullptr;
    size_t capacity = 0;
    ssize_t length;
    // getline reuses and grows the one buffer. The count advances on rejected lines too, so an
    // error names the line's true place in the input.
    for (long lineNumber = 1; (length = getline(&line, &capacity, stdin)) != -1; ++lineNumber) {
        if (length > 0 && line[length - 1] == '\n')
            line[--length] = '\0';
        // Handles lines ending in CR LF; a CR left on the last field would make its conversion
        // fail.
        if (length > 0 && line[length - 1] == '\r')
            line[--length] = '\0';
        // These point into line, whose tabs are overwritten with terminators, so they hold only
        // until the next getline.
        const char* field[5];
        int count = 0;
        // Counting goes on past five, storing no more pointers, so that the error can tell how
        // many fields there were. An empty line counts as one field.
        for (char* start = line;; ++count) {
            char* tab = std::strchr(start, '\t');
            if (count < 5)
                field[count] = start;
            if (!tab) {
                // The break skips the loop's own increment, so the last field is counted here.
                ++count;
                break;
            }
            *tab = '\0';
            start = tab + 1;
        }
        if (count != 5) {
            std::printf("error: line %ld: expected 5 fields separated by TAB, found %d\n",
                        lineNumber, count);
            continue;
        }
        const BaselineOutcome outcome = BaselineRequestOutcome(field);
        if (outcome.failure == BaselineFailure::none)
            BaselinePrintNumber(outcome.result);
        else if (outcome.failure == BaselineFailure::convert)
            std::printf("%s: '%s' %s\n", BaselineClassName(outcome.failure), field[outcome.field],
                        BaselineMessage(outcome.failure));
        else
            std::printf("%s: %s\n", BaselineClassName(outcome.failure),
                        BaselineMessage(outcome.failure));
    }
    std::free(line);
    return 0;
}
