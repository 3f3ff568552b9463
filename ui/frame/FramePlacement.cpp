#include "FramePlacement.h"

#include "XConnection.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

int keptWithin(int start, int length, int areaStart, int areaLength) {
    return std::max(std::min(start, areaStart + areaLength - length), areaStart);
}

} // namespace

QPoint KeptOnScreen(const QRect& frame, const QRect& screen) {
    if (screen.isEmpty())
        return frame.topLeft();
    return {keptWithin(frame.x(), frame.width(), screen.x(), screen.width()),
            keptWithin(frame.y(), frame.height(), screen.y(), screen.height())};
}

QRect ScreenGeometryAt(const QPoint& place) {
    const QScreen* screen = QGuiApplication::screenAt(place);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QMargins WindowManagerFrame(QWidget* window) {
    xcb_connection_t* connection = ApplicationXConnection();
    if (!connection) {
        const QRect outer = window->frameGeometry();
        const QRect inner = window->geometry();
        return {inner.left() - outer.left(), inner.top() - outer.top(),
                outer.right() - inner.right(), outer.bottom() - inner.bottom()};
    }
    // Asking for the window's id would make a native window where there is none yet.
    if (!window->windowHandle() || !window->windowHandle()->handle())
        return {};
    // Left, right, top, bottom.
    const std::vector<uint32_t> extents =
        WindowPropertyValues(connection, static_cast<xcb_window_t>(window->winId()),
                             InternedAtom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    if (extents.size() != 4)
        return {};
    return {int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3])};
}
