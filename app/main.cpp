/*
 * Builds the platform session before the application object, then returns the loop's status
 * through it.
 */
#include "PlatformSession.h"
#include "Startup.h"
#include "TApplication.h"

int main(int argc, char* argv[]) {
    PlatformSession platform(argc, argv);
    TApplication application(argc, argv);
    platform.started();
    SetUpApplication(application);
    return platform.ended(application.Run());
}
