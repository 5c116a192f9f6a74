#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

// Watches a fixed set of files and reports once when their contents changed. Saves come in
// bursts (an editor truncates and writes, or writes a new file and renames it over the old one),
// so events wait for a quiet spell; only a changed content counts, and a file replaced by a rename
// is watched again under its name.
class SourceWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int quietMilliseconds = 150;

    SourceWatcher(const QStringList& files, QObject* parent = nullptr);

    int watchedFiles() const { return int(contents_.size()); }

    // Also the files in folder whose names match nameFilters ("*.yaml"), including those that appear
    // later: a new file, one renamed into the folder and one removed from it count as changed.
    void watchFolder(const QString& folder, const QStringList& nameFilters);

signals:
    // One or more watched files have new contents (their paths).
    void changed(const QStringList& files);

private:
    void noteFile(const QString& path);
    void noteFolder(const QString& folder);
    void settle();

    QFileSystemWatcher watcher_;
    QHash<QString, QByteArray> contents_;  // path -> hash of its contents when last seen
    QHash<QString, QStringList> folders_;  // folder -> the names of its files that count
    QSet<QString> suspects_;
    QTimer quiet_;
};
