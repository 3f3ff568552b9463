// interpolate_baseline: the command-line tool's standard-input mode written the obvious way
// on the C library, as the reference it is timed against: getline, strtold for each field,
// the formula in long double, printf "%.15Lg". Reads '.' only.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Nonzero when the whole text reads as a number that fits a double.
int readField(const char* text, long double* value, const char** failure) {
    char* end = nullptr;
    const long double read = strtold(text, &end);
    if (end == text || *end != '\0') {
        *failure = "EConvertError";
        return 0;
    }
    const double rounded = static_cast<double>(read);
    if (std::isinf(rounded)) {
        *failure = "EOverflow: Floating point overflow";
        return 0;
    }
    *value = rounded;
    return 1;
}

} // namespace

int main() {
    char* line = nullptr;
    size_t capacity = 0;
    ssize_t length;
    for (long lineNumber = 1; (length = getline(&line, &capacity, stdin)) != -1; ++lineNumber) {
        if (length > 0 && line[length - 1] == '\n')
            line[--length] = '\0';
        if (length > 0 && line[length - 1] == '\r')
            line[--length] = '\0';
        char* field[5];
        int count = 0;
        for (char* start = line;; ++count) {
            char* tab = std::strchr(start, '\t');
            if (count < 5)
                field[count] = start;
            if (!tab) {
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
        long double v[5];
        const char* failure = nullptr;
        int i = 0;
        while (i < 5 && readField(field[i], &v[i], &failure))
            ++i;
        if (i < 5) {
            if (std::strcmp(failure, "EConvertError") == 0)
                std::printf("EConvertError: '%s' is not a valid floating point value\n", field[i]);
            else
                std::printf("%s\n", failure);
            continue;
        }
        const long double x1 = v[0], x = v[1], x2 = v[2], y1 = v[3], y2 = v[4];
        const long double dy = y2 - y1;
        const long double dx = x2 - x1;
        if (dx == 0) {
            std::printf(dy == 0 ? "EInvalidOp: Invalid floating point operation\n"
                                : "EZeroDivide: Floating point division by zero\n");
            continue;
        }
        const double y = static_cast<double>(y2 - dy / dx * (x2 - x));
        if (std::isinf(y))
            std::printf("EOverflow: Floating point overflow\n");
        else
            std::printf("%.15Lg\n", static_cast<long double>(y));
    }
    std::free(line);
    return 0;
}
