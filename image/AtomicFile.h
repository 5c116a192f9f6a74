#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/types.h>

// What losing a file to a crash of the machine would cost, and so whether it is synced. A file a
// person made or accepted (a recording, the reference list, a stored snapshot, a saved frame) is
// on disk before it takes its name. Output that the next run makes again (self-test frames,
// reports, results, pictures in an output folder) is only renamed: it still never shows half
// written, but a power cut may leave the older file or none, never one that is wrong.
enum class Durability { Synced, Regenerated };

// A file that appears at its path only complete: the bytes go to a temporary file beside it
// (path.tmp-XXXXXX), which commit() renames over the path, after putting it on disk when it is
// Synced. A write that fails or is abandoned leaves the path as it was and removes the temporary
// file, also when the process is interrupted (see PendingFiles.h).
class AtomicFile {
public:
    explicit AtomicFile(const std::string& path, Durability durability = Durability::Synced);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // True while the file is open and nothing has failed; after a failure later calls do nothing.
    bool ok() const { return fd_ >= 0 && failure_.empty(); }
    bool write(const void* bytes, size_t size);
    // The same file as a stream, for encoders that write to one; null when it cannot be made.
    FILE* stream();
    bool commit();
    // The same, under another name than the one it was opened for (an interrupted run's partial log).
    bool commitAs(const std::string& path);

    // The system's reason for the first failed step ("No space left on device"), empty while ok.
    const std::string& failure() const { return failure_; }

private:
    void fail(int error);
    void close();

    std::string path_;
    std::string temporary_;
    Durability durability_;
    int fd_ = -1;
    FILE* stream_ = nullptr;
    int pendingSlot_ = -1;
    std::string failure_;
};

// Runs write on a stream to a temporary file beside path and renames it over path once write
// succeeded and the bytes are on disk. On any failure the result is false, nothing new is left
// behind, and failure (when given) gets the system's reason.
bool writeFileAtomically(const std::string& path, const std::function<bool(FILE*)>& write,
                         std::string* failure = nullptr, Durability durability = Durability::Synced);

// Where every AtomicFile sends its bytes: write(2) unless a test puts a failing writer here.
using FileWriter = ssize_t (*)(int fd, const void* bytes, size_t size);
void setFileWriter(FileWriter writer);
// Where a Synced file goes to disk: fsync(2) unless a test watches here.
using FileSyncer = int (*)(int fd);
void setFileSyncer(FileSyncer syncer);

// True for a name an AtomicFile gives its temporary file (NAME.tmp-XXXXXX).
bool isTemporaryName(const std::string& name);

// Removes the temporary files in folder and its subfolders that a killed program left: named as
// ours, last changed before since, and held by no live writer (each holds a lock on its own while
// it writes). Returns how many went.
size_t removeAbandonedTemporaries(const std::string& folder, time_t since);

// Empty when a file could be written atomically at path now (its folder takes a temporary file and
// path is not a folder); otherwise the reason, as the system words it.
std::string whyNotWritable(const std::string& path);
