#pragma once

#include "RegionWatch.h"
#include "RegionWatchModule.h"

// GNOME's regional format, the "region" key of org.gnome.system.locale, read through GIO in
// a module that is opened only here, so that no other session maps GIO. Changes arrive
// through the GLib main context, which Qt's event loop runs.
class GnomeRegionWatch : public RegionWatch {
  public:
    // Opens the module from the program's library folder and starts it; null, quietly, when
    // the module or the settings schema is missing.
    static std::unique_ptr<GnomeRegionWatch> start(Changed changed);
    ~GnomeRegionWatch() override;

  private:
    explicit GnomeRegionWatch(Changed changed) : changed_(std::move(changed)) {}
    static void onChanged(void* watch, const char* region);

    Changed changed_;
    InterpolationRegionWatchStop stop_ = nullptr;
    InterpolationRegionWatch* watch_ = nullptr;
};
