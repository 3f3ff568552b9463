#pragma once

#include "RegionWatch.h"
#include "WatchedFile.h"

#include <QString>

struct DconfString;

// GNOME's regional format read as GSettings reads it where dconf keeps the settings: from the
// user's database file, `dconf/user` in the configuration folder, which dconf's writer
// replaces with a new file on every change; with Qt alone, so that the session maps neither
// GIO nor the GLib object system for one string.
class DconfRegionWatch : public RegionWatch {
  public:
    // Starts the watch and reports the region at once; null, having reported nothing, where
    // this reader cannot be sure to see what GSettings sees: another backend, a dconf profile
    // with databases besides the user's (which could set or lock the key), the schema not
    // installed once, or its default overridden; or a database file it cannot read whole.
    static std::unique_ptr<DconfRegionWatch> start(Changed changed);

  private:
    explicit DconfRegionWatch(Changed changed);
    void reread();
    void report(const DconfString& region);

    Changed changed_;
    WatchedFile file_;
    // Should the file turn into one this reader cannot tell, GIO's watch takes over.
    std::unique_ptr<RegionWatch> gio_;
    QString region_;
    bool reported_ = false;
};
