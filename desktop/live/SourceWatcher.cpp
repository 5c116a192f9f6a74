#include "desktop/live/SourceWatcher.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A file that cannot be read (being replaced right now) hashes as empty.
QByteArray contentHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return hash.result();
}

} // namespace

SourceWatcher::SourceWatcher(const QStringList& files, QObject* parent) : QObject(parent) {
    QSet<QString> folders;
    for (const QString& file : files) {
        const QString path = QFileInfo(file).absoluteFilePath();
        contents_.insert(path, contentHash(path));
        folders.insert(QFileInfo(path).absolutePath());
    }
    if (!contents_.isEmpty()) watcher_.addPaths(contents_.keys());
    // A rename over a file drops the file's watch; its folder still sees the new one arrive.
    if (!folders.isEmpty()) watcher_.addPaths(folders.values());
    quiet_.setSingleShot(true);
    quiet_.setInterval(quietMilliseconds);
    connect(&quiet_, &QTimer::timeout, this, &SourceWatcher::settle);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &SourceWatcher::noteFile);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &SourceWatcher::noteFolder);
}

void SourceWatcher::noteFile(const QString& path) {
    suspects_.insert(path);
    quiet_.start();
}

void SourceWatcher::noteFolder(const QString& folder) {
    const QDir dir(folder);
    for (auto it = contents_.cbegin(); it != contents_.cend(); ++it) {
        if (QFileInfo(it.key()).absolutePath() == dir.absolutePath()) suspects_.insert(it.key());
    }
    quiet_.start();
}

void SourceWatcher::settle() {
    QStringList changedFiles;
    for (const QString& path : std::as_const(suspects_)) {
        if (!QFileInfo::exists(path)) continue;  // gone for now; its folder reports its return
        if (!watcher_.files().contains(path)) watcher_.addPath(path);
        const QByteArray now = contentHash(path);
        if (now == contents_.value(path)) continue;
        contents_.insert(path, now);
        changedFiles << path;
    }
    suspects_.clear();
    if (!changedFiles.isEmpty()) {
        changedFiles.sort();
        emit changed(changedFiles);
    }
}
