/*
 * Reads the region out of plasma-localerc once during construction and again whenever the watched
 * file may have changed, passing on only a value that differs from the last one reported.
 */
#include "RegionWatchPlasma.h"

#include <QFile>
#include <QStandardPaths>

QString PlasmaRegion(const QByteArray& localerc) {
    QByteArray numeric, language;
    bool inFormats = false;
    for (QByteArray line : localerc.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            inFormats = line == "[Formats]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inFormats || equals < 0)
            continue;
        const QByteArray key = line.first(equals).trimmed();
        const QByteArray value = line.sliced(equals + 1).trimmed();
        // A key repeated within [Formats] takes its last value, even an empty one.
        if (key == "LC_NUMERIC")
            numeric = value;
        else if (key == "LANG")
            language = value;
    }
    return QString::fromUtf8(numeric.isEmpty() ? language : numeric);
}

PlasmaRegionWatch::PlasmaRegionWatch(Changed changed)
    : changed_(std::move(changed)),
      file_(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                QStringLiteral("/plasma-localerc"),
            [this] { reread(); }) {
    // The watch is already running by now, so a later save triggers another read; `changed` is
    // called before the constructor returns.
    reread();
}

void PlasmaRegionWatch::reread() {
    QFile file(file_.path());
    const QString region =
        file.open(QIODevice::ReadOnly) ? PlasmaRegion(file.readAll()) : QString();
    // `reported_` lets the first report through even when the region is empty, as `region_` is at
    // first.
    if (reported_ && region == region_)
        return;
    reported_ = true;
    region_ = region;
    changed_(region_);
}
