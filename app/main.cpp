#include "Startup.h"
#include "TApplication.h"
#include "WaylandExit.h"
#include "WindowSystem.h"

int main(int argc, char* argv[]) {
    ChooseWindowSystem(argc, argv);
    TApplication application(argc, argv);
    SetUpApplication(application);
    const int code = application.Run();
    EndNowOnWayland(code);
    return code;
}
