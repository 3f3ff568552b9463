#include "UndecoratedHint.h"

#include "XConnection.h"

#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QWindow>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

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

// A property the window manager reads as the window is mapped, and the value it must hold.
struct KeptProperty {
    xcb_atom_t name;
    xcb_atom_t type;
    QList<uint32_t> value;
};

// Keeps the properties on the kept windows: Qt announces no rewrite of its own, but the X
// server reports every change of a property to Qt's connection, and the keeper sees it. It
// lives as long as the application object, its parent, and with it the connection.
class UndecoratedKeeper : public QObject {
  public:
    UndecoratedKeeper(xcb_connection_t* connection, QList<KeptProperty> properties)
        : QObject(qGuiApp), connection_(connection), properties_(std::move(properties)) {
        WatchPropertyChanges(
            this, [this](const xcb_property_notify_event_t& notify) { changed(notify); });
    }

    void keep(QWindow* window) {
        windows_.removeAll(nullptr);
        if (!windows_.contains(window))
            windows_.append(window);
        for (const KeptProperty& property : properties_)
            write(static_cast<xcb_window_t>(window->winId()), property);
    }

  private:
    void changed(const xcb_property_notify_event_t& notify) {
        for (const KeptProperty& property : properties_) {
            if (notify.atom != property.name)
                continue;
            for (const QPointer<QWindow>& window : windows_) {
                // Our own write is reported too, and left alone.
                if (window && window->handle() && window->winId() == notify.window &&
                    !holds(notify.window, property))
                    write(notify.window, property);
            }
        }
    }

    bool holds(xcb_window_t window, const KeptProperty& property) const {
        const auto length = static_cast<uint32_t>(property.value.size());
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, property.name, property.type, 0, length),
            nullptr);
        const bool holds =
            reply && reply->format == 32 && reply->bytes_after == 0 &&
            xcb_get_property_value_length(reply) == int(length * 4) &&
            std::memcmp(xcb_get_property_value(reply), property.value.constData(), length * 4) == 0;
        std::free(reply);
        return holds;
    }

    void write(xcb_window_t window, const KeptProperty& property) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, property.name,
                            property.type, 32, static_cast<uint32_t>(property.value.size()),
                            property.value.constData());
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_;
    QList<KeptProperty> properties_;
    QList<QPointer<QWindow>> windows_;
};

// The keeper of the application's X connection, made with the first window it keeps.
UndecoratedKeeper* keeper(xcb_connection_t* connection) {
    static QPointer<UndecoratedKeeper> made;
    if (!made) {
        const xcb_atom_t hints = InternedAtom(connection, "_MOTIF_WM_HINTS");
        const xcb_atom_t type = InternedAtom(connection, "_NET_WM_WINDOW_TYPE");
        const xcb_atom_t normal = InternedAtom(connection, "_NET_WM_WINDOW_TYPE_NORMAL");
        if (hints == XCB_ATOM_NONE || type == XCB_ATOM_NONE || normal == XCB_ATOM_NONE)
            return nullptr;
        made = new UndecoratedKeeper(
            connection,
            {{hints, hints, QList<uint32_t>(std::begin(kUndecorated), std::end(kUndecorated))},
             // Qt marks a frameless window with KDE's override type as well, which some window
             // managers (openbox) take to forbid moving and resizing it: it is a normal window.
             {type, XCB_ATOM_ATOM, {normal}}});
    }
    return made;
}

} // namespace

void KeepUndecoratedHint(QWindow* window) {
    xcb_connection_t* connection = ApplicationXConnection();
    if (!connection || !window || !window->handle())
        return;
    if (UndecoratedKeeper* kept = keeper(connection))
        kept->keep(window);
}
