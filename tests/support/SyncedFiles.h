#pragma once

#include "image/AtomicFile.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

// Which files atomic writes put on disk, for as long as one of these lives, seen through the
// injectable syncer. Safe from the self-test's threads.
class SyncedFiles {
public:
    SyncedFiles() {
        const std::lock_guard<std::mutex> hold(lock());
        names().clear();
        setFileSyncer(record);
    }
    ~SyncedFiles() { setFileSyncer(nullptr); }
    SyncedFiles(const SyncedFiles&) = delete;
    SyncedFiles& operator=(const SyncedFiles&) = delete;

    std::vector<std::string> targets() const {
        const std::lock_guard<std::mutex> hold(lock());
        std::vector<std::string> targets;
        for (const std::string& name : names()) targets.push_back(name.substr(0, name.find(".tmp-")));
        return targets;
    }
    // True when every sync reached a file still under its temporary name: before its rename.
    bool allBeforeRename() const {
        const std::lock_guard<std::mutex> hold(lock());
        for (const std::string& name : names()) {
            if (name.find(".tmp-") == std::string::npos) return false;
        }
        return true;
    }

private:
    static std::mutex& lock() {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<std::string>& names() {
        static std::vector<std::string> synced;
        return synced;
    }
    static int record(int fd) {
        char path[4096] = {};
        const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
        const std::string name =
            std::filesystem::path(std::string(path, length > 0 ? static_cast<size_t>(length) : 0)).filename();
        const std::lock_guard<std::mutex> hold(lock());
        names().push_back(name);
        return fsync(fd);
    }
};
