#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QObject;

// What the window needs of the X server beyond Qt's own X11 support, on the application's
// connection: atoms by name, the server's reports of changed window properties, and requests
// to the window manager.

// The application's connection to the X server; null off X11 (the offscreen platform has an
// X11 interface too, though without a connection).
xcb_connection_t* ApplicationXConnection();

// The atom named `name`, made if the server has none yet; XCB_ATOM_NONE if the server fails.
xcb_atom_t InternedAtom(xcb_connection_t* connection, const char* name);

// The 32-bit values of `window`'s property `name` of type `type`, as many as it holds; none
// when it holds no such property, or the server fails.
std::vector<uint32_t> WindowPropertyValues(xcb_connection_t* connection, xcb_window_t window,
                                           xcb_atom_t name, xcb_atom_t type);

// Calls `changed` with every property change the X server reports to the application, for as
// long as `owner` lives. The server reports a change on each of the application's windows,
// whoever made it, with the server's time. One native event filter serves every watch.
void WatchPropertyChanges(QObject* owner,
                          std::function<void(const xcb_property_notify_event_t&)> changed);

// Sends the window manager the request `type` about `window`, with the request's five fields,
// to the window's root window as the extended window manager hints (EWMH) say. Returns false,
// sending nothing, when the atom is XCB_ATOM_NONE or the window is gone.
bool SendWindowManagerRequest(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                              const std::array<uint32_t, 5>& fields);
