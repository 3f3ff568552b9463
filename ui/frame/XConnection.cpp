/*
 * Speaks to the X server directly over Qt's own xcb connection. Atoms, properties and geometry are
 * fetched with blocking round trips, while requests to the window manager are sent without waiting
 * for an answer. Property changes come the other way, through a single native event filter that
 * passes each one to the registered callbacks. Callers fetch the connection first and must stop if
 * it is null, since the other functions use it unchecked.
 */
#include "XConnection.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QList>
#include <QPointer>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// A watch ends only with its owner: the pointer turns null when the owner is destroyed, and the
// next property change drops the entry.
struct Watch {
    QPointer<QObject> owner;
    std::function<void(const xcb_property_notify_event_t&)> changed;
};

// The one filter on the application's native events; it lives as long as the application
// object, its parent.
class PropertyChanges : public QObject, public QAbstractNativeEventFilter {
  public:
    PropertyChanges() : QObject(qGuiApp) { qGuiApp->installNativeEventFilter(this); }

    void add(Watch watch) { watches_.append(std::move(watch)); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit only marks an event sent by a client, so 0x9c and 0x1c both count as a
        // property notification (28).
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto& notify = *reinterpret_cast<const xcb_property_notify_event_t*>(event);
        watches_.removeIf([](const Watch& watch) { return !watch.owner; });
        // A watch may end another, or add one, as it runs.
        const QList<Watch> watches = watches_;
        for (const Watch& watch : watches) {
            // Checked again because a callback earlier in this loop may have destroyed the owner.
            if (watch.owner)
                watch.changed(notify);
        }
        // False leaves the event for Qt to handle as well.
        return false;
    }

  private:
    QList<Watch> watches_;
};

} // namespace

xcb_connection_t* ApplicationXConnection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t InternedAtom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

std::vector<uint32_t> WindowPropertyValues(xcb_connection_t* connection, xcb_window_t window,
                                           xcb_atom_t name, xcb_atom_t type) {
    // Every window property this program reads is short: a list of states, four margins.
    constexpr uint32_t kLongest = 64;
    // The length counts 32-bit units, so at most 64 values (256 bytes) come back.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, kLongest), nullptr);
    std::vector<uint32_t> values;
    if (reply && reply->format == 32 && reply->type == type) {
        const auto* first = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        // The reply's length is in bytes: four margins are 16 bytes, hence 4 values.
        values.assign(first, first + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

void WatchPropertyChanges(QObject* owner,
                          std::function<void(const xcb_property_notify_event_t&)> changed) {
    // Turns null when the application object deletes the filter, so no dangling pointer is reused.
    static QPointer<PropertyChanges> filter;
    if (!filter)
        filter = new PropertyChanges;
    filter->add({owner, std::move(changed)});
}

bool SendWindowManagerRequest(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                              const std::array<uint32_t, 5>& fields) {
    if (type == XCB_ATOM_NONE)
        return false;
    // Yields the root window to send to, and fails if the window no longer exists.
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!geometry)
        return false;
    xcb_client_message_event_t request = {};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = type;
    std::copy(fields.begin(), fields.end(), request.data.data32);
    xcb_send_event(connection, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    // xcb buffers requests; without the flush this one could wait unsent.
    xcb_flush(connection);
    std::free(geometry);
    return true;
}
