#pragma once

#include <thread>

// Loads the font configuration (fontconfig's files and its cache of the installed fonts) on a
// thread of its own while the window system starts: Qt would load it on the main thread at
// the first text laid out, after the window system, and nothing else needs it before then.
// The configuration is the one Qt then uses, the same whichever thread loaded it. Made before
// the application object; waited() returns once the configuration is loaded, and is called
// before the first font is asked for.
class FontConfigurationAhead {
  public:
    FontConfigurationAhead();
    ~FontConfigurationAhead();

    FontConfigurationAhead(const FontConfigurationAhead&) = delete;
    FontConfigurationAhead& operator=(const FontConfigurationAhead&) = delete;

    void waited();

  private:
    std::thread loading_;
};
