#pragma once

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Fails the running test on any Qt warning: a connection to a misspelt handler is only
// that. The offscreen platform warns that it cannot pass a window's size hints to a window
// manager it does not have, which is no fault of the program.
inline void FailOnQtWarnings() {
    QTest::failOnWarning(QRegularExpression(
        QStringLiteral("^(?!This plugin does not support propagateSizeHints\\(\\)$)")));
}

// A private runtime directory for the test process, so Qt has no cause to warn about
// a missing one. Set up before the application object.
class PrivateRuntimeDirectory {
  public:
    PrivateRuntimeDirectory() { qputenv("XDG_RUNTIME_DIR", directory_.path().toUtf8()); }

  private:
    QTemporaryDir directory_;
};

// The offscreen platform on one screen as large as the end-to-end tests' X server, where the
// window's designed place fits (Qt's own offscreen screen is 800x600, where it does not), so
// that a suite started by hand, one function or all, runs as ctest runs it. A platform the
// caller chose otherwise is left alone. Set up before the application object.
class OffscreenScreen {
  public:
    OffscreenScreen() {
        const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
        if (!chosen.isEmpty() && chosen != "offscreen")
            return;
        QFile file(directory_.filePath(QStringLiteral("screen.json")));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(R"({ "screens": [ { "name": "screen", "x": 0, "y": 0,)"
                       R"( "width": 1280, "height": 1024 } ] })") < 0 ||
            !file.flush())
            qFatal("cannot write the offscreen screen's description %s: %s",
                   qPrintable(file.fileName()), qPrintable(file.errorString()));
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file.fileName().toUtf8());
    }

  private:
    QTemporaryDir directory_;
};

// The geometry a control has in the design, at 96 pixels per inch with text height 13.
struct DesignedControl {
    const char* name;
    QRect geometry;
    bool caption;
};

inline const DesignedControl kDesign[] = {
    {"Label1", QRect(250, 110, 75, 21), false},     {"StaticText1", QRect(50, 30, 18, 17), true},
    {"StaticText2", QRect(50, 110, 11, 17), true},  {"StaticText3", QRect(50, 70, 18, 17), true},
    {"Edit1", QRect(100, 30, 75, 21), false},       {"Edit2", QRect(100, 110, 75, 21), false},
    {"Edit3", QRect(100, 70, 75, 21), false},       {"StaticText4", QRect(200, 30, 18, 17), true},
    {"StaticText5", QRect(200, 70, 18, 17), true},  {"Edit4", QRect(250, 30, 75, 21), false},
    {"Edit5", QRect(250, 70, 75, 21), false},       {"Button1", QRect(44, 200, 75, 25), false},
    {"Button3", QRect(260, 200, 75, 25), false},    {"Button4", QRect(144, 150, 100, 25), false},
    {"StaticText6", QRect(200, 110, 11, 17), true},
};
