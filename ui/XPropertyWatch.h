#pragma once

#include <xcb/xcb.h>

#include <functional>

class QObject;

// What the window needs of the X server beyond Qt's own X11 support, on the application's
// connection: atoms by name, and the server's reports of changed window properties.

// The atom named `name`, made if the server has none yet; XCB_ATOM_NONE if the server fails.
xcb_atom_t InternedAtom(xcb_connection_t* connection, const char* name);

// Calls `changed` with every property change the X server reports to the application, for as
// long as `owner` lives. The server reports a change on each of the application's windows,
// whoever made it, with the server's time. One native event filter serves every watch.
void WatchPropertyChanges(QObject* owner,
                          std::function<void(const xcb_property_notify_event_t&)> changed);
