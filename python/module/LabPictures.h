#pragma once

#include <optional>
#include <string>

#include "runner/SnapshotStore.h"

// Where a Lab's snapshot steps keep their pictures: the stored ones in snapshots, this run's
// (actual, expected, diff, captured animations) in out.
struct PictureFolders {
    std::string snapshots;  // none given: the snapshot step says how to give one
    std::string out;        // none given: varnel-results in the working folder
    bool update = false;    // store new and changed pictures instead of failing
};

// The runner's snapshot pictures and animations for a Lab. Without a snapshots folder every
// snapshot fails, naming it; animations go to the output folder all the same.
class LabPictures : public scenario::FrameSink {
public:
    explicit LabPictures(const PictureFolders& folders);

    std::optional<std::string> snapshot(const std::string& name, const uint8_t* frame) override;
    void captureStarted(const std::string& name, int factor, uint64_t ms) override;
    void captured(const uint8_t* frame, uint64_t ms) override;
    std::optional<std::string> captureStopped(uint64_t ms) override;

    // The animation being captured, if any: steps come one at a time, so the file's rule of one
    // capture at a time, each stopped once, is checked here.
    const std::optional<std::string>& capturing() const { return capturing_; }

private:
    bool storesSnapshots_;
    runner::SnapshotStore store_;
    std::optional<std::string> capturing_;
};
