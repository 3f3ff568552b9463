/*
 * Hands X property changes to registered callbacks and looks up atoms by name. The first
 * WatchPropertyChanges call creates one filter, which installs itself on the application object,
 * so that object must already exist; later calls only append to its list. The filter returns false
 * on every path, so Qt still handles each event itself.
 */
#include "XPropertyWatch.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QList>
#include <QPointer>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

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
        // The top bit marks an event sent by a client through SendEvent; with it masked off, 0x9c
        // and 0x1c both match property notify, 28.
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto& notify = *reinterpret_cast<const xcb_property_notify_event_t*>(event);
        // Entries of destroyed owners stay listed until the next property change drops them here.
        watches_.removeIf([](const Watch& watch) { return !watch.owner; });
        // A watch may end another, or add one, as it runs.
        const QList<Watch> watches = watches_;
        for (const Watch& watch : watches) {
            if (watch.owner)
                watch.changed(notify);
        }
        return false;
    }

  private:
    QList<Watch> watches_;
};

} // namespace

xcb_atom_t InternedAtom(xcb_connection_t* connection, const char* name) {
    // Waits for the server's answer, a full round trip on each call.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

void WatchPropertyChanges(QObject* owner,
                          std::function<void(const xcb_property_notify_event_t&)> changed) {
    static QPointer<PropertyChanges> filter;
    if (!filter)
        filter = new PropertyChanges;
    filter->add({owner, std::move(changed)});
}
