#include "RegionWatchGnome.h"

#include <QCoreApplication>
#include <QLibrary>

std::unique_ptr<GnomeRegionWatch> GnomeRegionWatch::start(Changed changed) {
    // Found from the program's own folder, so that an installation works wherever its
    // prefix is. The module stays loaded: GObject types cannot be unregistered.
    QLibrary module(QCoreApplication::applicationDirPath() +
                    QStringLiteral("/" INTERPOLATION_GNOME_MODULE));
    const auto start = reinterpret_cast<InterpolationRegionWatchStart>(
        module.resolve(INTERPOLATION_REGION_WATCH_START));
    const auto stop = reinterpret_cast<InterpolationRegionWatchStop>(
        module.resolve(INTERPOLATION_REGION_WATCH_STOP));
    if (!start || !stop)
        return nullptr;
    std::unique_ptr<GnomeRegionWatch> watch(new GnomeRegionWatch(std::move(changed)));
    watch->watch_ = start(&GnomeRegionWatch::onChanged, watch.get());
    if (!watch->watch_)
        return nullptr;
    watch->stop_ = stop;
    return watch;
}

GnomeRegionWatch::~GnomeRegionWatch() {
    if (watch_)
        stop_(watch_);
}

void GnomeRegionWatch::onChanged(void* watch, const char* region) {
    static_cast<GnomeRegionWatch*>(watch)->changed_(QString::fromUtf8(region));
}
