#include "Startup.h"
#include "TApplication.h"
#include "WindowSystem.h"

int main(int argc, char* argv[]) {
    ChooseWindowSystem(argc, argv);
    TApplication application(argc, argv);
    SetUpApplication(application);
    return application.Run();
}
