#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/FrameDiff.h"
#include "image/FrameSequence.h"
#include "scenario/play/Player.h"

// Snapshot pictures beside the scenario file, compared by decoded pixels; what a run shows of
// each one goes to the output folder for the report.
namespace runner {

constexpr int snapshotFactor = 4;

// <folder>/<file stem>.snapshots: where the stored pictures of a scenario file live.
std::string snapshotFolderFor(const std::string& scenarioFile);

// <folder>/<name>.png: the stored picture of one snapshot.
std::string snapshotPicturePath(const std::string& folder, const std::string& name);

// Writes the stored picture of a snapshot into folder, which is created when missing; false when
// either cannot be written, with the system's reason in failure (when given).
bool storeSnapshotPicture(const std::string& folder, const std::string& name, const uint8_t* frame,
                          std::string* failure = nullptr);

struct SnapshotRecord {
    enum class Status { Matched, Stored, Missing, Differs, Unusable, NotWritten };
    std::string name;
    Status status = Status::Matched;
    std::string storedPath;    // <folder>/<stem>.snapshots/<name>.png
    std::string actualPath;    // in the output folder: the frame this run drew
    std::string expectedPath;  // in the output folder, when a stored picture was read and differs
    std::string diffPath;
    FrameMismatch difference;
};

// An animation a run captured: NAME.gif in the output folder.
struct CaptureRecord {
    std::string name;
    std::string path;  // empty when it could not be written
    size_t frames = 0;
    int lengthCs = 0;
};

// The command that accepts a file's changed pictures, named in a mismatch's message, shell-quoted
// so that it pastes as it is.
std::string acceptCommand(const std::string& program, const std::string& file);

class SnapshotStore : public scenario::FrameSink {
public:
    // snapshotFolder holds the stored pictures; outputFolder (created on demand) this run's pictures,
    // each listed in runFolder's manifest before it is written. acceptCommand is named in a mismatch's message.
    SnapshotStore(std::string snapshotFolder, std::string outputFolder, bool update, std::string acceptCommand,
                  std::string runFolder = "");

    std::optional<std::string> snapshot(const std::string& name, const uint8_t* frame) override;
    void captureStarted(const std::string& name, int factor, uint64_t ms) override;
    void captured(const uint8_t* frame, uint64_t ms) override;
    std::optional<std::string> captureStopped(uint64_t ms) override;

    // Writes frame as <name>.actual.png into the output folder; its path, or "" when it cannot be written.
    std::string keepFrame(const std::string& name, const uint8_t* frame);

    const std::vector<SnapshotRecord>& records() const { return records_; }
    // Stored pictures this run wrote (with --update), in order.
    const std::vector<std::string>& written() const { return written_; }
    const std::vector<CaptureRecord>& captures() const { return captures_; }

private:
    std::string snapshotFolder_;
    std::string outputFolder_;
    bool update_;
    std::string acceptCommand_;
    std::string runFolder_;
    std::vector<SnapshotRecord> records_;
    std::vector<std::string> written_;
    std::vector<CaptureRecord> captures_;
    FrameSequence capture_;
    int captureFactor_ = 4;
    uint64_t captureStartMs_ = 0;

    std::string outputPath(const std::string& name, const char* kind);
    std::optional<std::string> store(SnapshotRecord& record, const uint8_t* frame);
};

}  // namespace runner
