#include "PlatformStart.h"

#include <QGuiApplication>
#include <QRegularExpression>

#include <cstdlib>
#include <mutex>
#include <unistd.h>

namespace {

PlatformStart* watched = nullptr;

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

PlatformStart::PlatformStart() {
    watched = this;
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
    previous_ = qInstallMessageHandler(&PlatformStart::message);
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
    qInstallMessageHandler(previous_);
    watched = nullptr;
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
    // Installed only while an object watches; Qt's threads may say something meanwhile.
    static std::mutex oneAtATime;
    const std::lock_guard<std::mutex> lock(oneAtATime);
    PlatformStart* start = watched;
    if (type == QtFatalMsg) {
        // While the application object starts, only a platform ends the program: Qt, when none
        // would start, or the one that did, when it finds nothing to show windows on.
        if (!text.contains(QLatin1String("no Qt platform plugin"))) {
            start->reasons_ << text.trimmed();
            const QString name = QGuiApplication::platformName();
            start->tried_ << (name.isEmpty() ? QStringLiteral("the platform") : name) +
                                 QStringLiteral(": ") + start->reasons_.join(QStringLiteral(", "));
        }
        start->failed();
    }
    // Qt names each platform it gave up on after the messages that say why.
    static const QRegularExpression gaveUp(
        QStringLiteral(R"re(^Could not (load|find) the Qt platform plugin "([^"]*)")re"));
    const QRegularExpressionMatch match = gaveUp.match(text);
    if (match.hasMatch()) {
        const QString why = match.captured(1) == QLatin1String("find")
                                ? QStringLiteral("no such platform plugin")
                                : start->reasons_.join(QStringLiteral(", "));
        start->tried_ << match.captured(2) +
                             (why.isEmpty() ? QString() : QStringLiteral(": ") + why);
        start->reasons_.clear();
    } else if (type != QtDebugMsg && type != QtInfoMsg &&
               !text.startsWith(QLatin1String("QStandardPaths: "))) {
        // Warnings about the runtime folder say nothing of the display.
        start->reasons_ << text.trimmed();
    }
    // Qt's own handler, which writes to standard error, held back until the platform starts.
    start->previous_(type, context, text);
}

void PlatformStart::failed() const {
    QString line = QStringLiteral("interpolation: cannot open a display: ");
    if (unset("DISPLAY") && unset("WAYLAND_DISPLAY"))
        line += QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set; ");
    line += QStringLiteral("tried ") +
            (tried_.isEmpty() ? QStringLiteral("no platform") : tried_.join(QStringLiteral("; ")));
    const int fd = standardError_ >= 0 ? standardError_ : STDERR_FILENO;
    (void)writeAll(fd, line.toLocal8Bit() + '\n');
    std::_Exit(1);
}
