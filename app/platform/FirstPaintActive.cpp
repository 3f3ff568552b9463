#include "FirstPaintActive.h"

#include "ExposureWatch.h"
#include "XConnection.h"

#include <QCoreApplication>
#include <QExposeEvent>
#include <QTimer>
#include <QWindow>

#include <chrono>

namespace {

// How long the first paint waits for the activation: window managers give it within a few
// milliseconds of the map; one that gives none costs the first frame no more than this.
constexpr std::chrono::milliseconds kLongestHold{50};

// Whether a window manager of the extended window manager hints (EWMH) runs on the screen:
// one that does activates the windows it maps. Without one, nothing would come to wait for.
bool windowManagerRuns(xcb_connection_t* connection) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t check = InternedAtom(connection, "_NET_SUPPORTING_WM_CHECK");
    return screen && check != XCB_ATOM_NONE &&
           !WindowPropertyValues(connection, screen->root, check, XCB_ATOM_WINDOW).empty();
}

// Holds the shown window's exposures back until it is active or the hold is over, and
// exposes it whole again: Qt paints an exposed window from scratch, in the state it is then in.
class FirstPaintHold : public ExposureWatch {
  public:
    using ExposureWatch::ExposureWatch;

  protected:
    bool exposed() override {
        if (window()->isActive()) {
            stop();
            deleteLater();
            return false;
        }
        if (!holding_) {
            holding_ = true;
            // Queued, so that the activation's own changes (the caption, the focus) are made
            // before the window is painted.
            connect(window(), &QWindow::activeChanged, this, &FirstPaintHold::release,
                    Qt::QueuedConnection);
            QTimer::singleShot(kLongestHold, this, &FirstPaintHold::release);
        }
        return true;
    }

  private:
    void release() {
        if (!window() || released_)
            return;
        released_ = true;
        stop();
        if (window()->isExposed()) {
            QExposeEvent expose(QRect(QPoint(), window()->size()));
            QCoreApplication::sendEvent(window(), &expose);
        }
        deleteLater();
    }

    bool holding_ = false;
    bool released_ = false;
};

} // namespace

void PaintFirstWhenActive(QWidget* window) {
    xcb_connection_t* connection = ApplicationXConnection();
    if (connection && windowManagerRuns(connection))
        new FirstPaintHold(window);
}
