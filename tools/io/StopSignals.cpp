#include "StopSignals.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t stopSignal = 0;
int input = -1;

void onStopSignal(int signal) {
    const int saved = errno;
    if (stopSignal == 0)
        stopSignal = signal;
    // A read that is waiting is interrupted by the signal; one about to start would wait
    // for input that may never come. In place of the input, /dev/null ends it at once.
    const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null >= 0) {
        dup2(null, input);
        close(null);
    }
    errno = saved;
}

// The write that went past the limit on the file's size fails (EFBIG) once this returns; the
// writer takes the file back to its last whole line and the run stops there.
void onFileSizeLimit(int signal) {
    if (stopSignal == 0)
        stopSignal = signal;
}

} // namespace

void StopOnSignals(int descriptor) {
    input = descriptor;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    // No SA_RESTART: a read or write that waits is interrupted, and the run looks at why.
    // SA_RESETHAND: the same signal again ends the program at once.
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : kStopSignals)
        sigaddset(&action.sa_mask, signal);
    for (int signal : kStopSignals) {
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
    // SIGXFSZ ignored leaves the write's failure to be reported as such; at its default it
    // would end the program with the line being written cut.
    struct sigaction before {};
    if (sigaction(SIGXFSZ, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) {
        action.sa_handler = onFileSizeLimit;
        action.sa_flags = 0;
        sigaction(SIGXFSZ, &action, nullptr);
    }
}

int StopSignal() {
    return stopSignal;
}

void EndBySignal(int signal) {
    // SIGXFSZ's default action leaves a core dump too: of a program that did nothing wrong.
    if (signal == SIGXFSZ) {
        const rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
    }
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    // Not reached: the default action of each of these signals ends the program.
    std::_Exit(128 + signal);
}
