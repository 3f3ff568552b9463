#include "WaylandExit.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

void EndNowOnWayland(int code) {
    // The plugin's name is "wayland", or "wayland-egl" and the like when chosen by its kind.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    std::fflush(nullptr);
    std::_Exit(code);
}
