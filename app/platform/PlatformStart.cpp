#include "PlatformStart.h"

#include <cstdlib>
#include <mutex>
#include <unistd.h>

namespace {

// What message() reads, changed only under its lock: Qt's threads may say something while
// the watch begins or ends.
std::mutex watchLock;
PlatformStart* watched = nullptr;
QtMessageHandler previous = nullptr;

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0)
            return false;
        written += n;
    }
    return true;
}

bool unset(const char* variable) {
    return qEnvironmentVariableIsEmpty(variable);
}

} // namespace

PlatformStart::PlatformStart(int argc, const char* const* argv) : probe_(argc, argv) {
    watching_ = true;
    // Held in a file rather than a pipe, which would stop the program once full.
    std::fflush(stderr);
    held_ = std::tmpfile();
    standardError_ = held_ ? ::dup(STDERR_FILENO) : -1;
    if (standardError_ < 0 || ::dup2(fileno(held_), STDERR_FILENO) < 0) {
        if (standardError_ >= 0)
            ::close(standardError_);
        standardError_ = -1;
        if (held_)
            std::fclose(held_);
        held_ = nullptr;
    }
    const std::lock_guard<std::mutex> lock(watchLock);
    watched = this;
    previous = qInstallMessageHandler(&PlatformStart::message);
}

PlatformStart::~PlatformStart() {
    release();
}

void PlatformStart::started() {
    release();
}

void PlatformStart::release() {
    if (!watching_)
        return;
    watching_ = false;
    {
        const std::lock_guard<std::mutex> lock(watchLock);
        qInstallMessageHandler(previous);
        watched = nullptr;
    }
    if (!held_)
        return;
    std::fflush(stderr);
    QByteArray said;
    if (std::fseek(held_, 0, SEEK_SET) == 0) {
        char block[4096];
        for (size_t n; (n = std::fread(block, 1, sizeof block, held_)) > 0;)
            said.append(block, qsizetype(n));
    }
    std::fclose(held_);
    held_ = nullptr;
    ::dup2(standardError_, STDERR_FILENO);
    ::close(standardError_);
    standardError_ = -1;
    // Nothing else can be done should standard error itself fail.
    (void)writeAll(STDERR_FILENO, said);
}

void PlatformStart::message(QtMsgType type, const QMessageLogContext& context,
                            const QString& text) {
    const std::lock_guard<std::mutex> lock(watchLock);
    // While the application object starts, only a platform ends the program: Qt, when none
    // would start, or the one that did, when it finds nothing to show windows on.
    if (type == QtFatalMsg && watched)
        watched->failed();
    // Qt's own handler, which writes to standard error, held back until the platform starts.
    // A message that came as the watch ended goes there too.
    previous(type, context, text);
}

void PlatformStart::failed() const {
    QString line = QStringLiteral("interpolation: cannot open a display: ");
    if (unset("DISPLAY") && unset("WAYLAND_DISPLAY"))
        line += QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set; ");
    QStringList tried;
    for (const QString& platform : probe_.platforms()) {
        const QString why = probe_.whyNot(platform);
        tried << platform + QStringLiteral(": ") +
                     (why.isEmpty() ? QStringLiteral("could not start") : why);
    }
    line += QStringLiteral("tried ") + tried.join(QStringLiteral("; "));
    const int fd = standardError_ >= 0 ? standardError_ : STDERR_FILENO;
    (void)writeAll(fd, line.toLocal8Bit() + '\n');
    std::_Exit(1);
}
