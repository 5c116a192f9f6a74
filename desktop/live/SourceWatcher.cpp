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

void SourceWatcher::watchFolder(const QString& folder, const QStringList& nameFilters) {
    const QString path = QFileInfo(folder).absoluteFilePath();
    folders_.insert(path, nameFilters);
    for (const QFileInfo& file : QDir(path).entryInfoList(nameFilters, QDir::Files)) {
        contents_.insert(file.absoluteFilePath(), contentHash(file.absoluteFilePath()));
        watcher_.addPath(file.absoluteFilePath());
    }
    watcher_.addPath(path);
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
    // A file new in a watched folder is a suspect too: it has no contents seen yet.
    if (const auto filters = folders_.constFind(dir.absolutePath()); filters != folders_.cend()) {
        for (const QFileInfo& file : dir.entryInfoList(*filters, QDir::Files)) suspects_.insert(file.absoluteFilePath());
    }
    quiet_.start();
}

void SourceWatcher::settle() {
    QStringList changedFiles;
    for (const QString& path : std::as_const(suspects_)) {
        if (!QFileInfo::exists(path)) {
            // Gone from a watched folder: a change, and a new file if it comes back. Otherwise gone
            // for now; its folder reports its return.
            if (folders_.contains(QFileInfo(path).absolutePath()) && contents_.remove(path) > 0) changedFiles << path;
            continue;
        }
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
