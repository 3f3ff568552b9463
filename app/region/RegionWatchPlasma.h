#pragma once

#include "RegionWatch.h"

#include <QByteArray>
#include <QFileSystemWatcher>

// KDE Plasma's formats, kept in plasma-localerc in the user's configuration folder: the
// region is LC_NUMERIC of the group [Formats], else its LANG, else none.
QString PlasmaRegion(const QByteArray& localerc);

// Follows plasma-localerc with Qt alone. Plasma saves the file by writing a new one in its
// place, so the folder is watched, and the file as well for a save that writes it in place;
// while the folder does not exist, the nearest folder above it that does.
class PlasmaRegionWatch : public RegionWatch {
  public:
    explicit PlasmaRegionWatch(Changed changed);

  private:
    void watchFolder();
    void reread();

    Changed changed_;
    QString folder_;
    QString file_;
    QString watchedFolder_;
    QFileSystemWatcher watcher_;
    QString region_;
    bool reported_ = false;
};
