#include "SystemDrag.h"

#include "XConnection.h"

#include <QInputDevice>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <array>
#include <cmath>
#include <cstdint>

namespace {

// The directions of the extended window manager hints' (EWMH) move-and-resize request.
uint32_t direction(Qt::Edges edges) {
    if (edges == (Qt::TopEdge | Qt::LeftEdge))
        return 0;
    if (edges == Qt::TopEdge)
        return 1;
    if (edges == (Qt::TopEdge | Qt::RightEdge))
        return 2;
    if (edges == Qt::RightEdge)
        return 3;
    if (edges == (Qt::BottomEdge | Qt::RightEdge))
        return 4;
    if (edges == Qt::BottomEdge)
        return 5;
    if (edges == (Qt::BottomEdge | Qt::LeftEdge))
        return 6;
    if (edges == Qt::LeftEdge)
        return 7;
    return 8; // a move
}

} // namespace

void StartSystemDrag(QWidget* window, const QMouseEvent& press, Qt::Edges edges) {
    QWindow* handle = window->windowHandle();
    if (!handle)
        return;
    xcb_connection_t* connection = ApplicationXConnection();
    if (!connection || press.device()->type() != QInputDevice::DeviceType::Mouse) {
        if (edges)
            handle->startSystemResize(edges);
        else
            handle->startSystemMove();
        return;
    }
    // The press's place in the X server's pixels on the screen.
    const QPointF pressed = press.globalPosition() * handle->devicePixelRatio();
    const auto x = static_cast<uint32_t>(std::lround(pressed.x()));
    const auto y = static_cast<uint32_t>(std::lround(pressed.y()));
    // The press grabbed the pointer for the window; the window manager takes its own grab.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    SendWindowManagerRequest(connection, static_cast<xcb_window_t>(window->winId()),
                             InternedAtom(connection, "_NET_WM_MOVERESIZE"),
                             {
                                 x, y, direction(edges),
                                 1, // the first button
                                 1, // from an application
                             });
}
