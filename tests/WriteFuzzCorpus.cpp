// Writes the fuzzer's seed corpus from the tables the tests read: one file for each request
// and one for each reading (its text as X1 of a request that would otherwise give a result),
// named table_request_N and table_reading_N. fuzz/corpus holds what this writes, which a
// test checks; regenerate with: write_fuzz_corpus fuzz/corpus
//
// The fuzzer's input layout: each field ended by a backslash and one more byte, a backslash
// inside a field doubled, and the last byte the decimal separator of the third pass.

#include "RequestTable.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace {

std::string fuzzInput(const std::string_view (&fields)[5], char separator) {
    std::string input;
    for (std::string_view field : fields) {
        for (char c : field) {
            input += c;
            if (c == '\\')
                input += c;
        }
        input += "\\\n";
    }
    return input + separator;
}

bool writeFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
    out.close();
    if (!out)
        std::cerr << "write_fuzz_corpus: cannot write " << path << '\n';
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: write_fuzz_corpus DIRECTORY\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    bool written = !error;
    int n = 0;
    for (const RequestCase& c : kRequestTable) {
        const std::string_view fields[5] = {c.fields[0], c.fields[1], c.fields[2], c.fields[3],
                                            c.fields[4]};
        written = writeFile(folder / ("table_request_" + std::to_string(++n)),
                            fuzzInput(fields, c.separator)) &&
                  written;
    }
    n = 0;
    for (const ReadingCase& c : kReadingTable) {
        const std::string_view fields[5] = {c.text, "0", "1", "0", "1"};
        written = writeFile(folder / ("table_reading_" + std::to_string(++n)),
                            fuzzInput(fields, c.separator)) &&
                  written;
    }
    return written ? 0 : 1;
}
