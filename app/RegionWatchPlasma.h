#pragma once

#include "RegionWatch.h"

#include <QByteArray>
#include <QFileSystemWatcher>

// KDE Plasma's formats, kept in plasma-localerc in the user's configuration folder: the
// region is LC_NUMERIC of the group [Formats], else its LANG, else none.
QString PlasmaRegion(const QByteArray& localerc);

// Follows plasma-localerc with Qt alone. Plasma saves the file by writing a new one in its
// place, so the folder is watched, and the file as well for a save that writes it in place.
class PlasmaRegionWatch : public RegionWatch {
  public:
    explicit PlasmaRegionWatch(Changed changed);

  private:
    void reread();

    Changed changed_;
    QString file_;
    QFileSystemWatcher watcher_;
    QString region_;
    bool reported_ = false;
};
