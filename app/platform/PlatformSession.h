#pragma once

#include "FontConfigurationAhead.h"
#include "PlatformStart.h"
#include "WindowSystem.h"

// The platform's ways around the application object, in their order. Made before it, with
// the program's arguments: the window system chosen (WindowSystem.h), the font configuration
// loaded ahead (FontConfigurationAhead.h) and the window system's start watched
// (PlatformStart.h). started() once the application object exists, before the first window;
// ended() with the status its loop returned, which it returns where the program may go on to
// leave main (WaylandExit.h).
class PlatformSession {
  public:
    PlatformSession(int argc, const char* const* argv);

    void started();
    int ended(int code);

  private:
    // Chosen first: the font configuration's thread reads the environment this changes.
    struct WindowSystemChoice {
        WindowSystemChoice(int argc, const char* const* argv) { ChooseWindowSystem(argc, argv); }
    } choice_;
    FontConfigurationAhead fonts_;
    PlatformStart start_;
};
