/*
 * Restores standard error before waiting for the fonts; on Wayland, ended() exits the process
 * without returning.
 */
#include "PlatformSession.h"

#include "WaylandExit.h"

PlatformSession::PlatformSession(int argc, const char* const* argv)
    : choice_(argc, argv), start_(argc, argv) {}

void PlatformSession::started() {
    start_.started();
    fonts_.waited();
}

int PlatformSession::ended(int code) {
    EndNowOnWayland(code);
    return code;
}
