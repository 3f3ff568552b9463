#include "FirstActivation.h"

#include "AfterFirstFrame.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

// The X server's time when the window was made: that of the first change to its properties,
// which Qt writes as it makes the window and which the X server reports with its time. It
// belongs to the window.
class MadeTimeWatch : public QObject, public QAbstractNativeEventFilter {
  public:
    explicit MadeTimeWatch(QWidget* window) : QObject(window), window_(window) {
        qGuiApp->installNativeEventFilter(this);
    }
    ~MadeTimeWatch() override { qGuiApp->removeNativeEventFilter(this); }

    std::optional<uint32_t> made() const { return made_; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (made_ || !window_ || type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->window == window_->internalWinId())
            made_ = notify->time;
        return false;
    }

  private:
    QPointer<QWidget> window_;
    std::optional<uint32_t> made_;
};

xcb_atom_t atom(xcb_connection_t* connection, const char* name, uint16_t length) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, length, name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return found;
}

// The activation request of the extended window manager hints (EWMH), sent to the root
// window as they say, from an application.
void requestActivation(xcb_connection_t* connection, xcb_window_t window, uint32_t time) {
    static const char name[] = "_NET_ACTIVE_WINDOW";
    const xcb_atom_t activeWindow = atom(connection, name, sizeof name - 1);
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (activeWindow == XCB_ATOM_NONE || !geometry) {
        std::free(geometry);
        return;
    }
    xcb_client_message_event_t request = {};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = activeWindow;
    request.data.data32[0] = 1; // from an application, not a pager
    request.data.data32[1] = time;
    request.data.data32[2] = XCB_WINDOW_NONE; // no window of the program is active
    xcb_send_event(connection, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
    std::free(geometry);
}

} // namespace

void ActivateOnceShown(QWidget* window) {
    // The offscreen platform has an X11 interface too, though without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    const QPointer<MadeTimeWatch> watch = new MadeTimeWatch(window);
    AfterFirstFrame(window, [watch, connection = x11->connection()] {
        if (!watch)
            return;
        const std::optional<uint32_t> made = watch->made();
        QWidget* shown = static_cast<QWidget*>(watch->parent());
        delete watch;
        if (made && !shown->isActiveWindow())
            requestActivation(connection, static_cast<xcb_window_t>(shown->winId()), *made);
    });
}
