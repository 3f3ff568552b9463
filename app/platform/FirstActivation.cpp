#include "FirstActivation.h"

#include "AfterFirstFrame.h"
#include "XConnection.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace {

// The X server's time when the window was made: that of the first change to its properties,
// which Qt writes as it makes the window and which the X server reports with its time. It
// belongs to the window.
class MadeTimeWatch : public QObject {
  public:
    explicit MadeTimeWatch(QWidget* window) : QObject(window), window_(window) {
        WatchPropertyChanges(this, [this](const xcb_property_notify_event_t& notify) {
            if (!made_ && window_ && notify.window == window_->internalWinId())
                made_ = notify.time;
        });
    }

    std::optional<uint32_t> made() const { return made_; }

  private:
    QPointer<QWidget> window_;
    std::optional<uint32_t> made_;
};

// The activation request of the extended window manager hints (EWMH), from an application.
void requestActivation(xcb_connection_t* connection, xcb_window_t window, uint32_t time) {
    SendWindowManagerRequest(connection, window, InternedAtom(connection, "_NET_ACTIVE_WINDOW"),
                             {
                                 1, // from an application, not a pager
                                 time,
                                 XCB_WINDOW_NONE, // no window of the program is active
                                 0,
                                 0,
                             });
}

} // namespace

void ActivateOnceShown(QWidget* window) {
    xcb_connection_t* connection = ApplicationXConnection();
    if (!connection)
        return;
    const QPointer<MadeTimeWatch> watch = new MadeTimeWatch(window);
    AfterFirstFrame(window, [watch, connection] {
        if (!watch)
            return;
        const std::optional<uint32_t> made = watch->made();
        QWidget* shown = static_cast<QWidget*>(watch->parent());
        delete watch;
        if (made && !shown->isActiveWindow())
            requestActivation(connection, static_cast<xcb_window_t>(shown->winId()), *made);
    });
}
