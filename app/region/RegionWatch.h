#pragma once

#include <QString>

#include <functional>
#include <memory>

// Follows the regional format that the session's desktop keeps in settings of its own, and
// reports it: once as it stands when the watch starts, and again after every change. An
// empty region means that the desktop sets none, and the session's locale applies.
class RegionWatch {
  public:
    using Changed = std::function<void(const QString& region)>;

    virtual ~RegionWatch() = default;
};

// The desktops whose regional format is followed, as XDG_CURRENT_DESKTOP names them.
enum class RegionDesktop { None, Gnome, Plasma };

// The desktop named first among the colon-separated entries of `currentDesktop` whose
// setting is followed: "GNOME" is GNOME, "KDE" is Plasma; any other session has none.
RegionDesktop RegionDesktopOf(const QString& currentDesktop);

// Starts the watch that this session's desktop calls for (XDG_CURRENT_DESKTOP), or none.
// A desktop whose setting cannot be read (its module or schema missing) has none either.
std::unique_ptr<RegionWatch> StartRegionWatch(RegionWatch::Changed changed);
