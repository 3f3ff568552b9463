/*
 * Keeps a folder watch and a file watch on one path, setting both anew at each notification before
 * the owner is told.
 */
#include "WatchedFile.h"

#include <QFileInfo>

WatchedFile::WatchedFile(const QString& path, std::function<void()> changed)
    : changed_(std::move(changed)), folder_(QFileInfo(path).path()), file_(path) {
    const auto onChange = [this] {
        // Renewed before the owner reads, so that a replacement made during the read is still
        // noticed.
        watch();
        changed_();
    };
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, onChange);
    QObject::connect(&watcher_, &QFileSystemWatcher::fileChanged, onChange);
    watch();
}

void WatchedFile::watch() {
    QString nearest = folder_;
    while (!QFileInfo(nearest).isDir()) {
        const QString above = QFileInfo(nearest).path();
        // The root is its own parent, which ends the climb.
        if (above == nearest)
            break;
        nearest = above;
    }
    if (nearest != watchedFolder_) {
        if (!watchedFolder_.isEmpty())
            watcher_.removePath(watchedFolder_);
        // Left empty on failure, so the next call tries again.
        watchedFolder_ = watcher_.addPath(nearest) ? nearest : QString();
    }
    // A file put in place of the old one is a new file to watch.
    watcher_.removePath(file_);
    if (QFileInfo::exists(file_))
        watcher_.addPath(file_);
}
