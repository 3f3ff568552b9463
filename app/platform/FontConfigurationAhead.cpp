#include "FontConfigurationAhead.h"

#include <fontconfig/fontconfig.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// Moves the variable to the end of the environment, where taking it out moves no other.
void moveToEnd(const char* name) {
    const char* value = std::getenv(name);
    if (!value)
        return;
    const std::string kept = value;
    unsetenv(name);
    setenv(name, kept.c_str(), 1);
}

} // namespace

FontConfigurationAhead::FontConfigurationAhead() {
    // What fontconfig reads as it loads must hold still meanwhile. The application object
    // sets the locale from the environment, and fontconfig reads the numbers in its files
    // by it: set here first, as Qt sets it, Qt's setting changes nothing. And the window
    // systems take the startup notification's token out of the environment, which would move
    // the variables after it as fontconfig looks them up.
    std::setlocale(LC_ALL, "");
    for (const char* name : {"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"})
        moveToEnd(name);
    loading_ = std::thread([] { FcInit(); });
}

FontConfigurationAhead::~FontConfigurationAhead() {
    waited();
}

void FontConfigurationAhead::waited() {
    if (loading_.joinable())
        loading_.join();
}
