#include "CaptionBarHint.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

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
enum : uint32_t {
    kDecorationBorder = 1u << 1,
    kDecorationResizeHandle = 1u << 2,
    kDecorationTitle = 1u << 3,
};

xcb_atom_t motifHintsAtom(xcb_connection_t* connection) {
    static const char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

void SetButtonlessCaptionBar(QWindow* window) {
    // The offscreen platform has an X11 interface too, though without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window || !window->handle())
        return;
    const xcb_atom_t atom = motifHintsAtom(connection);
    if (atom == XCB_ATOM_NONE)
        return;
    const uint32_t hints[5] = {
        kFunctionsGiven | kDecorationsGiven,
        kFunctionMove | kFunctionResize | kFunctionMinimize | kFunctionClose,
        kDecorationBorder | kDecorationResizeHandle | kDecorationTitle,
        0,
        0,
    };
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()), atom, atom, 32, 5, hints);
    xcb_flush(connection);
}
