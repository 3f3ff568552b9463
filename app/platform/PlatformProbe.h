#pragma once

#include <QString>
#include <QStringList>

// What the program finds out for itself of the window systems it asks Qt for, should none
// start: Qt's own account of a failure is a text for people, which varies between versions
// and languages. Made before the application object, which takes its options out of argv.
class PlatformProbe {
  public:
    PlatformProbe(int argc, const char* const* argv);

    // The platforms Qt is asked for, in its order of trying: -platform on the command line,
    // else QT_QPA_PLATFORM (a list split by ';', each name without its options), else the
    // one the session names (Wayland where only a compositor is announced, X11 otherwise).
    QStringList platforms() const { return platforms_; }

    // Why `platform` cannot start: for X11 whether the X server takes a connection, for
    // Wayland whether the compositor's socket does, and for any platform whether its plugin
    // is installed. Empty when nothing is found wrong.
    QString whyNot(const QString& platform) const;

  private:
    QStringList platforms_;
    QString display_;
    QString pluginFolder_;
};
