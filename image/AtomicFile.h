#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/types.h>

// A file that appears at its path only complete: the bytes go to a temporary file beside it
// (path.tmp-XXXXXX), which commit() puts on disk and renames over the path. A write that fails
// or is abandoned leaves the path as it was and removes the temporary file, also when the
// process is interrupted (see PendingFiles.h).
class AtomicFile {
public:
    explicit AtomicFile(const std::string& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // True while the file is open and nothing has failed; after a failure later calls do nothing.
    bool ok() const { return fd_ >= 0 && failure_.empty(); }
    bool write(const void* bytes, size_t size);
    // The same file as a stream, for encoders that write to one; null when it cannot be made.
    FILE* stream();
    bool commit();

    // The system's reason for the first failed step ("No space left on device"), empty while ok.
    const std::string& failure() const { return failure_; }

private:
    void fail(int error);
    void close();

    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    FILE* stream_ = nullptr;
    int pendingSlot_ = -1;
    std::string failure_;
};

// Runs write on a stream to a temporary file beside path and renames it over path once write
// succeeded and the bytes are on disk. On any failure the result is false, nothing new is left
// behind, and failure (when given) gets the system's reason.
bool writeFileAtomically(const std::string& path, const std::function<bool(FILE*)>& write,
                         std::string* failure = nullptr);

// Where every AtomicFile sends its bytes: write(2) unless a test puts a failing writer here.
using FileWriter = ssize_t (*)(int fd, const void* bytes, size_t size);
void setFileWriter(FileWriter writer);

// Empty when a file could be written atomically at path now (its folder takes a temporary file and
// path is not a folder); otherwise the reason, as the system words it.
std::string whyNotWritable(const std::string& path);
