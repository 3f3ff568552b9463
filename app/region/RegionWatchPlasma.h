#pragma once

#include "RegionWatch.h"
#include "WatchedFile.h"

#include <QByteArray>

// KDE Plasma's formats, kept in plasma-localerc in the user's configuration folder: the
// region is LC_NUMERIC of the group [Formats], else its LANG, else none.
QString PlasmaRegion(const QByteArray& localerc);

// Follows plasma-localerc with Qt alone. Plasma saves the file by writing a new one in its
// place.
class PlasmaRegionWatch : public RegionWatch {
  public:
    explicit PlasmaRegionWatch(Changed changed);

  private:
    void reread();

    Changed changed_;
    WatchedFile file_;
    QString region_;
    bool reported_ = false;
};
