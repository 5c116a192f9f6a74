#include "python/module/LabPictures.h"

namespace {

constexpr char noFolder[] =
    "no folder for snapshot pictures: give one as varnel.Lab(snapshots=FOLDER); in pytest the snapshot fixture "
    "keeps the pictures beside the test: snapshot(lab, NAME)";

}  // namespace

LabPictures::LabPictures(const PictureFolders& folders)
    : storesSnapshots_(!folders.snapshots.empty()),
      store_(folders.snapshots, folders.out.empty() ? "varnel-results" : folders.out, folders.update,
             "varnel.Lab(..., update=True)") {}

std::optional<std::string> LabPictures::snapshot(const std::string& name, const uint8_t* frame) {
    if (!storesSnapshots_) return noFolder;
    return store_.snapshot(name, frame);
}

void LabPictures::captureStarted(const std::string& name, int factor, uint64_t ms) {
    capturing_ = name;
    store_.captureStarted(name, factor, ms);
}

void LabPictures::captured(const uint8_t* frame, uint64_t ms) { store_.captured(frame, ms); }

std::optional<std::string> LabPictures::captureStopped(uint64_t ms) {
    capturing_.reset();
    return store_.captureStopped(ms);
}
