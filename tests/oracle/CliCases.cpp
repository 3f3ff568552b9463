// Writes random requests as the interpolate tool reads them, one TAB-separated line each,
// with the model's answer for each line; compares the tool's output with those answers; or
// writes the requests alone, for comparing two builds of the tool with each other.
//
//   oracle_cli_cases write SEED COUNT SEPARATOR REQUESTS EXPECTED
//   oracle_cli_cases compare REQUESTS EXPECTED ACTUAL
//   oracle_cli_cases requests SEED COUNT SEPARATOR     (to standard output)

#include "Escaped.h"
#include "ModelInterpolateFields.h"
#include "NastyInputs.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kReportedMismatches = 10;

// With no expected stream, the requests alone.
int writeCases(uint64_t seed, long count, char separator, std::ostream& requests,
               std::ostream* expected) {
    NastyInputs inputs(seed, true);
    for (long i = 0; i < count; ++i) {
        auto f = inputs.request(separator);
        requests << f[0] << '\t' << f[1] << '\t' << f[2] << '\t' << f[3] << '\t' << f[4] << '\n';
        if (expected)
            *expected << OutcomeLine(
                             ModelInterpolateFields(f[0], f[1], f[2], f[3], f[4], separator))
                      << '\n';
    }
    requests.flush();
    return requests && (!expected || expected->flush()) ? 0 : 2;
}

std::vector<std::string> readLines(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

int compareOutputs(const char* requestsPath, const char* expectedPath, const char* actualPath) {
    std::vector<std::string> requests = readLines(requestsPath);
    std::vector<std::string> expected = readLines(expectedPath);
    std::vector<std::string> actual = readLines(actualPath);
    long mismatches = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        const std::string* line = i < actual.size() ? &actual[i] : nullptr;
        if (line && *line == expected[i])
            continue;
        if (++mismatches <= kReportedMismatches)
            std::cout << "line " << i + 1 << ": " << Escaped(requests[i]) << "\n  model "
                      << Escaped(expected[i]) << "\n  tool  "
                      << (line ? Escaped(*line) : std::string("(no line)")) << '\n';
    }
    if (actual.size() != expected.size())
        std::cout << "the tool wrote " << actual.size() << " lines for " << expected.size()
                  << " requests\n";
    std::cout << expected.size() - mismatches << " of " << expected.size()
              << " lines agree with the model\n";
    return mismatches == 0 && actual.size() == expected.size() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "write" && argc == 7 && std::string(argv[4]).size() == 1) {
        std::ofstream requests(argv[5], std::ios::binary);
        std::ofstream expected(argv[6], std::ios::binary);
        return writeCases(std::strtoull(argv[2], nullptr, 10), std::strtol(argv[3], nullptr, 10),
                          argv[4][0], requests, &expected);
    }
    if (command == "requests" && argc == 5 && std::string(argv[4]).size() == 1)
        return writeCases(std::strtoull(argv[2], nullptr, 10), std::strtol(argv[3], nullptr, 10),
                          argv[4][0], std::cout, nullptr);
    if (command == "compare" && argc == 5)
        return compareOutputs(argv[2], argv[3], argv[4]);
    std::cerr << "usage: oracle_cli_cases write SEED COUNT SEPARATOR REQUESTS EXPECTED\n"
                 "       oracle_cli_cases compare REQUESTS EXPECTED ACTUAL\n"
                 "       oracle_cli_cases requests SEED COUNT SEPARATOR\n";
    return 2;
}
