#include "WindowSystem.h"

#include <cstdlib>
#include <cstring>

namespace {

bool given(const char* value) {
    return value && *value;
}

// Qt's own option, which it also takes with two dashes.
bool platformArgument(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

} // namespace

bool PreferXWayland(const SessionEnvironment& session, int argc, const char* const* argv) {
    // A desktop session names its type; a compositor started by hand only sets its socket.
    const bool wayland =
        given(session.waylandDisplay) ||
        (given(session.sessionType) && std::strcmp(session.sessionType, "wayland") == 0);
    return wayland && given(session.display) && !given(session.platform) &&
           !platformArgument(argc, argv);
}

void ChooseWindowSystem(int argc, const char* const* argv) {
    const SessionEnvironment session{std::getenv("XDG_SESSION_TYPE"),
                                     std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"),
                                     std::getenv("QT_QPA_PLATFORM")};
    // Wayland stays as the fallback, should DISPLAY name an X server that is gone.
    if (PreferXWayland(session, argc, argv))
        setenv("QT_QPA_PLATFORM", "xcb;wayland", 1);
}
