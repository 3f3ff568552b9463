// write_requests COUNT: the benchmark's request mix as input lines for the command-line
// tool, five TAB-separated fields per line.

#include "RequestMix.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_requests COUNT\n");
        return 2;
    }
    const size_t count = std::strtoull(argv[1], nullptr, 10);
    for (const RequestFields& f : RequestMix(count))
        std::printf("%s\t%s\t%s\t%s\t%s\n", f[0].c_str(), f[1].c_str(), f[2].c_str(), f[3].c_str(),
                    f[4].c_str());
    return 0;
}
