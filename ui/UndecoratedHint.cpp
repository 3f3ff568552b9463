#include "UndecoratedHint.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The property's five 32-bit fields, as the Motif window manager defined them and every
// X11 window manager reads them: flags, functions, decorations, input mode, status.
enum : uint32_t { kFunctionsGiven = 1u << 0, kDecorationsGiven = 1u << 1 };
enum : uint32_t {
    kFunctionResize = 1u << 1,
    kFunctionMove = 1u << 2,
    kFunctionMinimize = 1u << 3,
    kFunctionClose = 1u << 5,
};
// No decoration at all: the window draws its caption bar and border itself. Qt's own hint for
// a frameless window allows every function, maximize too.
constexpr uint32_t kUndecorated[5] = {
    kFunctionsGiven | kDecorationsGiven,
    kFunctionMove | kFunctionResize | kFunctionMinimize | kFunctionClose,
    0,
    0,
    0,
};

// Watches the property on the kept windows: Qt announces no rewrite of its own, but the X
// server reports every change of a property to Qt's connection, and this filter sees it. It
// lives as long as the application object, its parent, and with it the connection.
class UndecoratedKeeper : public QObject, public QAbstractNativeEventFilter {
  public:
    UndecoratedKeeper(xcb_connection_t* connection, xcb_atom_t atom)
        : QObject(qGuiApp), connection_(connection), atom_(atom) {
        qGuiApp->installNativeEventFilter(this);
    }

    void keep(QWindow* window) {
        windows_.removeAll(nullptr);
        if (!windows_.contains(window))
            windows_.append(window);
        write(static_cast<xcb_window_t>(window->winId()));
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->atom != atom_)
            return false;
        for (const QPointer<QWindow>& window : windows_) {
            // Our own write is reported too, and left alone.
            if (window && window->handle() && window->winId() == notify->window &&
                !holdsHint(notify->window))
                write(notify->window);
        }
        return false;
    }

  private:
    bool holdsHint(xcb_window_t window) const {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, atom_, atom_, 0, 5), nullptr);
        const bool holds =
            reply && reply->format == 32 &&
            xcb_get_property_value_length(reply) == sizeof kUndecorated &&
            std::memcmp(xcb_get_property_value(reply), kUndecorated, sizeof kUndecorated) == 0;
        std::free(reply);
        return holds;
    }

    void write(xcb_window_t window) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom_, atom_, 32, 5,
                            kUndecorated);
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_;
    xcb_atom_t atom_;
    QList<QPointer<QWindow>> windows_;
};

// The keeper of the application's X connection, made with the first window it keeps.
UndecoratedKeeper* keeper(xcb_connection_t* connection) {
    static QPointer<UndecoratedKeeper> made;
    if (!made) {
        static const char name[] = "_MOTIF_WM_HINTS";
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        if (!reply)
            return nullptr;
        made = new UndecoratedKeeper(connection, reply->atom);
        std::free(reply);
    }
    return made;
}

} // namespace

void KeepUndecoratedHint(QWindow* window) {
    // The offscreen platform has an X11 interface too, though without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window || !window->handle())
        return;
    if (UndecoratedKeeper* kept = keeper(connection))
        kept->keep(window);
}
