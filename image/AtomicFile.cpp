#include "image/AtomicFile.h"

#include "image/PendingFiles.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

FileWriter fileWriter = ::write;
FileSyncer fileSyncer = ::fsync;

mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

ssize_t writeToAtomicFile(void* file, const char* bytes, size_t size) {
    return static_cast<AtomicFile*>(file)->write(bytes, size) ? static_cast<ssize_t>(size) : -1;
}

}  // namespace

void setFileWriter(FileWriter writer) { fileWriter = writer ? writer : ::write; }
void setFileSyncer(FileSyncer syncer) { fileSyncer = syncer ? syncer : ::fsync; }

AtomicFile::AtomicFile(const std::string& path, Durability durability)
    : path_(path), temporary_(path + ".tmp-XXXXXX"), durability_(durability) {
    // A path ending in a slash names a folder: no file goes there, and no temporary file inside
    // that folder either (the rename's answer for it differs between kernels).
    if (!path.empty() && path.back() == '/') {
        fail(ENOTDIR);
        return;
    }
    // An interruption between creating the temporary file and remembering it would leave it
    // behind, so SIGINT and SIGTERM wait until it is on the pending list.
    sigset_t interruptions, previous;
    sigemptyset(&interruptions);
    sigaddset(&interruptions, SIGINT);
    sigaddset(&interruptions, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &interruptions, &previous);
    fd_ = createPendingFile(temporary_.data(), &pendingSlot_);
    const int createError = errno;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (fd_ < 0) {
        fail(createError);
        return;
    }
    // mkstemp creates owner-only files; ours get the usual permissions.
    if (fchmod(fd_, 0666 & ~currentUmask()) != 0) fail(errno);
    // The lock tells a later run that this file has a live writer (it ends with the process).
    flock(fd_, LOCK_EX | LOCK_NB);
}

AtomicFile::~AtomicFile() {
    if (fd_ < 0) return;
    close();
    unlink(temporary_.c_str());
    forgetPendingFile(pendingSlot_);
}

void AtomicFile::fail(int error) {
    if (failure_.empty()) failure_ = std::strerror(error);
}

// Ends the stream and the descriptor; the temporary file stays (and stays pending, so an
// interruption still removes it) until the caller renames or removes it.
void AtomicFile::close() {
    if (stream_) std::fclose(stream_);  // flushes into write(), which refuses once something failed
    stream_ = nullptr;
    if (::close(fd_) != 0) fail(errno);
    fd_ = -1;
}

bool AtomicFile::write(const void* bytes, size_t size) {
    const char* next = static_cast<const char*>(bytes);
    while (ok() && size > 0) {
        const ssize_t written = fileWriter(fd_, next, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            fail(written < 0 ? errno : ENOSPC);
            break;
        }
        next += written;
        size -= static_cast<size_t>(written);
    }
    return ok();
}

FILE* AtomicFile::stream() {
    if (!stream_ && ok()) {
        stream_ = fopencookie(this, "w", cookie_io_functions_t{nullptr, writeToAtomicFile, nullptr, nullptr});
        if (!stream_) fail(errno);
    }
    return stream_;
}

bool AtomicFile::commit() {
    if (fd_ < 0) return false;
    if (stream_ && std::fflush(stream_) != 0) fail(errno);
    if (ok() && durability_ == Durability::Synced && fileSyncer(fd_) != 0) fail(errno);
    close();
    if (failure_.empty() && rename(temporary_.c_str(), path_.c_str()) != 0) fail(errno);
    if (!failure_.empty()) unlink(temporary_.c_str());
    forgetPendingFile(pendingSlot_);
    return failure_.empty();
}

bool AtomicFile::commitAs(const std::string& path) {
    path_ = path;
    return commit();
}

bool writeFileAtomically(const std::string& path, const std::function<bool(FILE*)>& write, std::string* failure,
                         Durability durability) {
    AtomicFile file(path, durability);
    FILE* stream = file.stream();
    const bool written = stream && write(stream) && file.commit();
    if (!written && failure) *failure = file.failure().empty() ? "the encoder failed" : file.failure();
    return written;
}

bool isTemporaryName(const std::string& name) {
    constexpr char marker[] = ".tmp-";
    constexpr size_t suffix = sizeof marker - 1 + 6;
    if (name.size() <= suffix || name.compare(name.size() - suffix, sizeof marker - 1, marker) != 0) return false;
    return std::all_of(name.end() - 6, name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

size_t removeAbandonedTemporaries(const std::string& folder, time_t since) {
    namespace fs = std::filesystem;
    size_t removed = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it.depth() >= 1) it.disable_recursion_pending();  // a run's folder and its scenarios' folders
        const std::string path = it->path().string();
        struct stat file {};
        if (!isTemporaryName(it->path().filename().string()) || lstat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode) ||
            file.st_mtime >= since)
            continue;
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && unlink(path.c_str()) == 0) ++removed;
        ::close(fd);
    }
    return removed;
}

std::string whyNotWritable(const std::string& path) {
    struct stat existing {};
    if (stat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) return std::strerror(EISDIR);
    const AtomicFile probe(path);  // never committed: its temporary file goes again
    return probe.failure();
}
