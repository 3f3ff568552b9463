#include "FontConfigurationAhead.h"
#include "PlatformStart.h"
#include "Startup.h"
#include "TApplication.h"
#include "WaylandExit.h"
#include "WindowSystem.h"

int main(int argc, char* argv[]) {
    ChooseWindowSystem(argc, argv);
    FontConfigurationAhead fonts;
    PlatformStart start;
    TApplication application(argc, argv);
    start.started();
    fonts.waited();
    SetUpApplication(application);
    const int code = application.Run();
    EndNowOnWayland(code);
    return code;
}
