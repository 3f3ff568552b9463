#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>
#include <utility>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The self-pipe: the handler writes the signal's number into it, the event loop reads it.
// Both ends are non-blocking, so a flood of signals can neither block the handler nor the
// loop; a signal whose byte finds the pipe full is still announced by those before it.
int pipeEnds[2] = {-1, -1};
struct sigaction formerActions[std::size(kSignals)];
bool installed[std::size(kSignals)];

void onTerminationSignal(int signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &number, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    assert(pipeEnds[0] < 0 && "only one TerminationSignals at a time");
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        qFatal("cannot create the pipe for termination signals: %s", strerror(errno));
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::drain);

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        if (sigaction(kSignals[i], nullptr, &formerActions[i]) != 0)
            qFatal("cannot read the action of signal %d: %s", kSignals[i], strerror(errno));
        installed[i] = formerActions[i].sa_handler != SIG_IGN;
        if (installed[i] && sigaction(kSignals[i], &action, nullptr) != 0)
            qFatal("cannot catch signal %d: %s", kSignals[i], strerror(errno));
    }
}

TerminationSignals::~TerminationSignals() {
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        if (installed[i])
            sigaction(kSignals[i], &formerActions[i], nullptr);
    }
    delete notifier_;
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void TerminationSignals::drain() {
    unsigned char numbers[64];
    bool heard = false;
    for (;;) {
        const ssize_t count = read(pipeEnds[0], numbers, sizeof numbers);
        if (count > 0)
            heard = true;
        else if (count < 0 && errno == EINTR)
            continue;
        else
            break; // drained (EAGAIN): the pipe is never closed while watched
    }
    if (heard)
        onSignal_();
}
