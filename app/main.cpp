/*
 * Runs the program from the choice of window system to its exit code; on Wayland the process ends
 * before main's destructors run.
 */
#include "PlatformStart.h"
#include "Startup.h"
#include "TApplication.h"
#include "WaylandExit.h"
#include "WindowSystem.h"

int main(int argc, char* argv[]) {
    ChooseWindowSystem(argc, argv);
    PlatformStart start;
    TApplication application(argc, argv);
    start.started();
    SetUpApplication(application);
    const int code = application.Run();
    EndNowOnWayland(code);
    return code;
}
