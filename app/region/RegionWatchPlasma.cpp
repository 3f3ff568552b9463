#include "RegionWatchPlasma.h"

#include <QFile>
#include <QFileInfo>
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
        if (key == "LC_NUMERIC")
            numeric = value;
        else if (key == "LANG")
            language = value;
    }
    return QString::fromUtf8(numeric.isEmpty() ? language : numeric);
}

PlasmaRegionWatch::PlasmaRegionWatch(Changed changed)
    : changed_(std::move(changed)),
      folder_(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)),
      file_(folder_ + QStringLiteral("/plasma-localerc")) {
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, [this] {
        watchFolder();
        reread();
    });
    QObject::connect(&watcher_, &QFileSystemWatcher::fileChanged, [this] { reread(); });
    watchFolder();
    reread();
}

void PlasmaRegionWatch::watchFolder() {
    // A folder that does not exist cannot be watched: the nearest one above it that does is,
    // until the folders below it are made, one after the other, or removed again.
    QString nearest = folder_;
    while (!QFileInfo(nearest).isDir()) {
        const QString above = QFileInfo(nearest).path();
        if (above == nearest)
            return;
        nearest = above;
    }
    if (nearest == watchedFolder_)
        return;
    if (!watchedFolder_.isEmpty())
        watcher_.removePath(watchedFolder_);
    watchedFolder_ = watcher_.addPath(nearest) ? nearest : QString();
}

void PlasmaRegionWatch::reread() {
    // A file put in place of the old one is a new file to watch.
    watcher_.removePath(file_);
    QFile file(file_);
    QString region;
    if (file.open(QIODevice::ReadOnly)) {
        watcher_.addPath(file_);
        region = PlasmaRegion(file.readAll());
    }
    if (reported_ && region == region_)
        return;
    reported_ = true;
    region_ = region;
    changed_(region_);
}
