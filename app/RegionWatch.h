#pragma once

#include <QString>

#include <functional>

typedef struct _GSettings GSettings;

// Follows the desktop's regional format, the "region" key of GNOME's org.gnome.system.locale
// settings, and reports each new value. Without that schema it watches nothing.
// Changes arrive through the GLib main context, which Qt's event loop runs.
class RegionWatch {
  public:
    explicit RegionWatch(std::function<void(const QString& region)> changed);
    ~RegionWatch();
    RegionWatch(const RegionWatch&) = delete;
    RegionWatch& operator=(const RegionWatch&) = delete;

  private:
    static void onChanged(GSettings* settings, const char* key, void* watch);

    std::function<void(const QString&)> changed_;
    GSettings* settings_ = nullptr;
    unsigned long handler_ = 0;
};
