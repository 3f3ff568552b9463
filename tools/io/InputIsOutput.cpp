#include "InputIsOutput.h"

#include <sys/stat.h>
#include <unistd.h>

bool InputIsOutput(int input, int output) {
    struct stat in, out;
    if (fstat(input, &in) != 0 || fstat(output, &out) != 0 || !S_ISREG(in.st_mode) ||
        in.st_dev != out.st_dev || in.st_ino != out.st_ino)
        return false;
    // Wherever the output stands: behind the reading point, the answers, longer than their
    // requests, overtake it and are read back all the same.
    const off_t reading = lseek(input, 0, SEEK_CUR);
    return reading >= 0 && reading < in.st_size;
}
