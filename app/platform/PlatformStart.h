#pragma once

#include "PlatformProbe.h"

#include <QtGlobal>

#include <cstdio>

// The start of the window system, watched. Qt ends a program whose window system cannot
// start (no display, a platform plugin that is missing or cannot connect) by aborting, after
// a text that tells the user to reinstall it. From the construction of this object until
// started(), the program's standard error is held back and Qt's messages are watched for the
// fatal one, whatever its words: should no platform start, or the one that started end the
// program finding nothing to show windows on, the program writes one line, "interpolation:
// cannot open a display: ...", naming the platforms asked for and why each cannot start
// (PlatformProbe.h), and exits with status 1; once one has started, what was held back is
// written as it came.
class PlatformStart {
  public:
    PlatformStart(int argc, const char* const* argv);
    ~PlatformStart();

    PlatformStart(const PlatformStart&) = delete;
    PlatformStart& operator=(const PlatformStart&) = delete;

    void started();

  private:
    static void message(QtMsgType type, const QMessageLogContext& context, const QString& text);
    [[noreturn]] void failed() const;
    void release();

    PlatformProbe probe_;
    std::FILE* held_ = nullptr;
    int standardError_ = -1;
    bool watching_ = false;
};
