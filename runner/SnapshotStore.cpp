#include "runner/SnapshotStore.h"

#include "image/Gif.h"
#include "image/Png.h"
#include "runner/RunManifest.h"
#include "runner/ShellWord.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace runner {

namespace {

namespace fs = std::filesystem;

std::string box(const FrameMismatch& difference) {
    return "x " + std::to_string(difference.left) + "-" + std::to_string(difference.right) + ", y " +
           std::to_string(difference.top) + "-" + std::to_string(difference.bottom);
}

std::string unusable(const FramePicture& picture, const std::string& path) {
    switch (picture.status) {
    case FramePicture::Status::WrongSize:
        return "the stored picture " + path + " is " + std::to_string(picture.width) + "x" +
               std::to_string(picture.height) + ", not " + std::to_string(128 * snapshotFactor) + "x" +
               std::to_string(64 * snapshotFactor);
    case FramePicture::Status::NotSquares:
        return "the stored picture " + path + " is not made of " + std::to_string(snapshotFactor) + "x" +
               std::to_string(snapshotFactor) + " squares of one shade";
    default:
        return "the stored picture " + path + " cannot be read as a PNG";
    }
}

// False when folder is not there to write into afterwards, with the system's reason in failure.
bool makeFolder(const std::string& folder, std::string* failure = nullptr) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (!error && fs::is_directory(folder, error)) return true;
    if (failure) *failure = error ? error.message() : std::strerror(ENOTDIR);
    return false;
}

}  // namespace

std::string snapshotFolderFor(const std::string& scenarioFile) {
    const fs::path path(scenarioFile);
    return (path.parent_path() / (path.stem().string() + ".snapshots")).string();
}

std::string SnapshotStore::keepFrame(const std::string& name, const uint8_t* frame) {
    if (!makeFolder(outputFolder_)) return {};
    const std::string path = outputPath(name, "actual");
    return writeGreyPng(frame, path, snapshotFactor, Durability::Regenerated) ? path : std::string();
}

std::string snapshotPicturePath(const std::string& folder, const std::string& name) {
    return (fs::path(folder) / (name + ".png")).string();
}

bool storeSnapshotPicture(const std::string& folder, const std::string& name, const uint8_t* frame,
                          std::string* failure) {
    return makeFolder(folder, failure) &&
           writeGreyPng(frame, snapshotPicturePath(folder, name), snapshotFactor, Durability::Synced, failure);
}

std::string acceptCommand(const std::string& program, const std::string& file) {
    return shellWord(program) + " --run " + shellWord(file.starts_with("-") ? "./" + file : file) + " --update";
}

SnapshotStore::SnapshotStore(std::string snapshotFolder, std::string outputFolder, bool update,
                             std::string acceptCommand, std::string runFolder)
    : snapshotFolder_(std::move(snapshotFolder)),
      outputFolder_(std::move(outputFolder)),
      update_(update),
      acceptCommand_(std::move(acceptCommand)),
      runFolder_(std::move(runFolder)) {}

std::string SnapshotStore::outputPath(const std::string& name, const char* kind) {
    const std::string path = (fs::path(outputFolder_) / (name + "." + kind + ".png")).string();
    listInManifest(runFolder_, path);
    return path;
}

std::optional<std::string> SnapshotStore::store(SnapshotRecord& record, const uint8_t* frame) {
    std::string failure;
    if (!storeSnapshotPicture(snapshotFolder_, record.name, frame, &failure)) {
        record.status = SnapshotRecord::Status::NotWritten;
        return "snapshot \"" + record.name + "\": cannot write " + record.storedPath + ": " + failure;
    }
    record.status = SnapshotRecord::Status::Stored;
    written_.push_back(record.storedPath);
    return std::nullopt;
}

std::optional<std::string> SnapshotStore::snapshot(const std::string& name, const uint8_t* frame) {
    SnapshotRecord& record = records_.emplace_back();
    record.name = name;
    record.storedPath = snapshotPicturePath(snapshotFolder_, name);
    if (makeFolder(outputFolder_)) {
        record.actualPath = outputPath(name, "actual");
        if (!writeGreyPng(frame, record.actualPath, snapshotFactor, Durability::Regenerated)) record.actualPath.clear();
    }

    const FramePicture stored = readFramePng(record.storedPath, snapshotFactor);
    if (stored.status == FramePicture::Status::Ok) {
        record.difference = findMismatch(stored.frame, frame);
        if (record.difference.pixels == 0) return std::nullopt;
        if (update_) return store(record, frame);
        record.status = SnapshotRecord::Status::Differs;
        record.expectedPath = outputPath(name, "expected");
        record.diffPath = outputPath(name, "diff");
        const bool shown = writeGreyPng(stored.frame, record.expectedPath, snapshotFactor, Durability::Regenerated) &&
                           writeDiffPng(stored.frame, frame, record.diffPath, snapshotFactor);
        if (!shown) {
            record.expectedPath.clear();
            record.diffPath.clear();
        }
        return "snapshot \"" + name + "\": " + std::to_string(record.difference.pixels) + " pixels differ in " +
               box(record.difference) + (shown ? " (expected, actual and diff in " + outputFolder_ + ")" : "") +
               "; accept the new picture with: " + acceptCommand_;
    }
    if (update_) return store(record, frame);
    if (stored.status == FramePicture::Status::Missing) {
        record.status = SnapshotRecord::Status::Missing;
        return "snapshot \"" + name + "\": no stored picture " + record.storedPath + "; store it with: " +
               acceptCommand_;
    }
    record.status = SnapshotRecord::Status::Unusable;
    return "snapshot \"" + name + "\": " + unusable(stored, record.storedPath) + "; replace it with: " +
           acceptCommand_;
}

void SnapshotStore::captureStarted(const std::string& name, int factor, uint64_t ms) {
    captures_.push_back({name, {}, 0, 0});
    capture_ = FrameSequence();
    captureFactor_ = factor;
    captureStartMs_ = ms;
}

void SnapshotStore::captured(const uint8_t* frame, uint64_t ms) { capture_.show(frame, ms - captureStartMs_); }

std::optional<std::string> SnapshotStore::captureStopped(uint64_t ms) {
    CaptureRecord& record = captures_.back();
    const std::vector<FrameSequence::Timed> frames = capture_.finish(ms - captureStartMs_);
    capture_ = FrameSequence();
    record.frames = frames.size();
    for (const FrameSequence::Timed& frame : frames) record.lengthCs += frame.delayCs;
    const std::string path = (fs::path(outputFolder_) / (record.name + ".gif")).string();
    listInManifest(runFolder_, path);
    std::string failure;
    if (!makeFolder(outputFolder_, &failure) ||
        !writeGif(frames, path, captureFactor_, Durability::Regenerated, &failure)) {
        return "capture \"" + record.name + "\": cannot write " + path + ": " + failure;
    }
    record.path = path;
    return std::nullopt;
}

}  // namespace runner
