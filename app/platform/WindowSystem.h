#pragma once

// The window system the program asks Qt for. In a Wayland session Qt would run it as a
// native Wayland client, where the compositor places the window wherever it likes. Where the
// session also has an X server (XWayland, announced by DISPLAY) the program runs on X11
// instead, so that the window keeps its designed place wherever the compositor's X11 window
// manager grants it; a platform the user chose (QT_QPA_PLATFORM, or -platform on the command
// line) is left as it is.

// What the decision reads from the environment, each null when the variable is unset.
struct SessionEnvironment {
    const char* sessionType;    // XDG_SESSION_TYPE
    const char* waylandDisplay; // WAYLAND_DISPLAY
    const char* display;        // DISPLAY
    const char* platform;       // QT_QPA_PLATFORM
};

// Whether to run on X11 through XWayland rather than leave the choice to Qt.
bool PreferXWayland(const SessionEnvironment& session, int argc, const char* const* argv);

// Sets QT_QPA_PLATFORM to xcb, with wayland to fall back on, when PreferXWayland holds for
// this process; called before the application object is created.
void ChooseWindowSystem(int argc, const char* const* argv);
