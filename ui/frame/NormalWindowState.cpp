#include "NormalWindowState.h"

#include "XConnection.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>

namespace {

// The states of _NET_WM_STATE that make the window fill the screen, in one direction or both.
constexpr std::array<const char*, 3> kFillingStates = {
    "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_FULLSCREEN"};

// Asks the window manager to remove the window's filling states, as the application itself.
class XStateKeeper : public QObject {
  public:
    XStateKeeper(QWidget* window, xcb_connection_t* connection)
        : QObject(window), window_(window), connection_(connection),
          state_(InternedAtom(connection, "_NET_WM_STATE")) {
        for (size_t i = 0; i < kFillingStates.size(); ++i)
            filling_[i] = InternedAtom(connection, kFillingStates[i]);
        WatchPropertyChanges(this, [this](const xcb_property_notify_event_t& notify) {
            if (notify.atom == state_ && notify.state == XCB_PROPERTY_NEW_VALUE && isOurs(notify))
                leaveFilling(notify.window);
        });
    }

  private:
    bool isOurs(const xcb_property_notify_event_t& notify) const {
        // Asking for the window's id would make a native window where there is none yet.
        const QWindow* handle = window_->windowHandle();
        return handle && handle->handle() && handle->winId() == notify.window;
    }

    void leaveFilling(xcb_window_t window) {
        const std::vector<uint32_t> states =
            WindowPropertyValues(connection_, window, state_, XCB_ATOM_ATOM);
        const auto held = [&](xcb_atom_t atom) {
            return atom != XCB_ATOM_NONE &&
                   std::find(states.begin(), states.end(), atom) != states.end();
        };
        constexpr uint32_t kRemove = 0;
        constexpr uint32_t kFromApplication = 1;
        // Both directions in one request, as a window manager restores the geometry it kept
        // from before either.
        if (held(filling_[0]) || held(filling_[1]))
            SendWindowManagerRequest(connection_, window, state_,
                                     {kRemove, filling_[0], filling_[1], kFromApplication, 0});
        if (held(filling_[2]))
            SendWindowManagerRequest(connection_, window, state_,
                                     {kRemove, filling_[2], 0, kFromApplication, 0});
    }

    QWidget* window_;
    xcb_connection_t* connection_;
    xcb_atom_t state_;
    std::array<xcb_atom_t, kFillingStates.size()> filling_{};
};

// Unsets Qt's filling states, which are the compositor's where Qt does not run on X11.
class QtStateKeeper : public QObject {
  public:
    explicit QtStateKeeper(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::WindowStateChange &&
            (window_->windowState() & kFilling)) {
            // Queued, so that Qt has taken the new state in before it is asked to leave it.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (window_->windowState() & kFilling)
                        window_->setWindowState(window_->windowState() & ~kFilling);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

  private:
    static constexpr Qt::WindowStates kFilling = Qt::WindowMaximized | Qt::WindowFullScreen;
    QWidget* window_;
};

} // namespace

void KeepNormalWindowState(QWidget* window) {
    if (xcb_connection_t* connection = ApplicationXConnection())
        new XStateKeeper(window, connection);
    else
        new QtStateKeeper(window);
}
