#include "FramePlacement.h"

#include <QGuiApplication>
#include <QScreen>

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
