#pragma once

#include <QFileSystemWatcher>
#include <QString>

#include <functional>

// Tells when a settings file may have changed, however its program saves it: a new file put
// in its place (the folder is watched), the file written in place (the file is watched), the
// file or its folder made or removed. While the folder does not exist, the nearest folder
// above it that does is watched, until the folders below it are made, one after the other,
// or removed again. The owner reads the file again on each call.
class WatchedFile {
  public:
    WatchedFile(const QString& path, std::function<void()> changed);

    const QString& path() const { return file_; }

  private:
    void watch();

    std::function<void()> changed_;
    QString folder_;
    QString file_;
    QString watchedFolder_;
    QFileSystemWatcher watcher_;
};
