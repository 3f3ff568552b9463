#include "WaylandExit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

bool onWayland() {
    // The plugin's name is "wayland", or "wayland-egl" and the like when chosen by its kind.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

[[noreturn]] void endNow(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

// Ends the program as the window is told to close, which it always takes.
class EndAtClose : public QObject {
  public:
    explicit EndAtClose(QWidget* window) : QObject(window) { window->installEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Close)
            endNow(0);
        return false;
    }
};

} // namespace

void EndAtCloseOnWayland(QWidget* window) {
    if (onWayland())
        new EndAtClose(window);
}

void EndNowOnWayland(int code) {
    if (onWayland())
        endNow(code);
}
