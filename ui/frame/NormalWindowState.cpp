#include "NormalWindowState.h"

#include "XConnection.h"

#include <QWidget>
#include <QWindow>

void LeaveMaximizedAndFullScreen(QWidget* window) {
    xcb_connection_t* connection = ApplicationXConnection();
    if (connection && window->windowHandle() && window->windowHandle()->handle()) {
        const auto native = static_cast<xcb_window_t>(window->winId());
        const xcb_atom_t state = InternedAtom(connection, "_NET_WM_STATE");
        constexpr uint32_t kRemove = 0;
        constexpr uint32_t kFromApplication = 1;
        SendWindowManagerRequest(connection, native, state,
                                 {kRemove, InternedAtom(connection, "_NET_WM_STATE_MAXIMIZED_VERT"),
                                  InternedAtom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ"),
                                  kFromApplication, 0});
        SendWindowManagerRequest(connection, native, state,
                                 {kRemove, InternedAtom(connection, "_NET_WM_STATE_FULLSCREEN"), 0,
                                  kFromApplication, 0});
        return;
    }
    window->setWindowState(window->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
}
