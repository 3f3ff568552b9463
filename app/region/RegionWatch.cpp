/*
 * Maps XDG_CURRENT_DESKTOP to one desktop and builds its watch, which has already reported a
 * region by the time it is returned; null means nothing was reported.
 */
#include "RegionWatch.h"

#include "RegionWatchDconf.h"
#include "RegionWatchGnome.h"
#include "RegionWatchPlasma.h"

RegionDesktop RegionDesktopOf(const QString& currentDesktop) {
    for (QStringView entry : QStringView(currentDesktop).split(u':')) {
        // Entries are compared whole, so "ubuntu:GNOME" passes over "ubuntu" and gives Gnome.
        if (entry == u"GNOME")
            return RegionDesktop::Gnome;
        if (entry == u"KDE")
            return RegionDesktop::Plasma;
    }
    return RegionDesktop::None;
}

std::unique_ptr<RegionWatch> StartRegionWatch(RegionWatch::Changed changed) {
    switch (RegionDesktopOf(qEnvironmentVariable("XDG_CURRENT_DESKTOP"))) {
    case RegionDesktop::Gnome:
        // GIO's watch only where the user's database alone cannot tell what GSettings sees.
        if (auto direct = DconfRegionWatch::start(changed))
            return direct;
        // The attempt above took a copy, so `changed` is still intact here.
        return GnomeRegionWatch::start(std::move(changed));
    case RegionDesktop::Plasma:
        return std::make_unique<PlasmaRegionWatch>(std::move(changed));
    case RegionDesktop::None:
        break;
    }
    return nullptr;
}
