#include "runner/RadioLogFile.h"

#include "mesh/RadioLogLines.h"
#include "mesh/RadioLogStream.h"
#include "runner/RunManifest.h"

#include <filesystem>
#include <system_error>

namespace runner {

namespace {

// "" once the file is in place, else why not.
std::string committed(AtomicFile& file, const std::string& path) {
    if (file.commitAs(path)) return "";
    return "cannot write " + path + (file.failure().empty() ? "" : ": " + file.failure());
}

}  // namespace

std::optional<RadioLogMode> radioLogModeNamed(const std::string& word) {
    if (word == "none") return RadioLogMode::None;
    if (word == "summary") return RadioLogMode::Summary;
    if (word == "full") return RadioLogMode::Full;
    return std::nullopt;
}

std::string writeRadioLog(const std::string& path, const mesh::RadioLog& log, const std::vector<std::string>& names) {
    AtomicFile file(path, Durability::Synced);
    mesh::RadioLogStream(names, [&](const std::string& line) { file.write(line.data(), line.size()); }).finish(log);
    return committed(file, path);
}

std::string radioLogPath(const std::string& outputFolder) {
    return (std::filesystem::path(outputFolder) / radioLogName).string();
}

RadioLogFile::RadioLogFile(std::string outputFolder, RadioLogMode mode, const std::string& runFolder)
    : path_(radioLogPath(outputFolder)), runFolder_(runFolder), mode_(mode) {
    if (mode_ == RadioLogMode::None) return;
    std::error_code ignored;
    std::filesystem::create_directories(outputFolder, ignored);
}

std::string RadioLogFile::contents() const {
    if (mode_ == RadioLogMode::Summary) return interrupted_ ? "the totals per node up to the interruption" : "the totals per node";
    return interrupted_ ? "every line up to the interruption" : "every line";
}

void RadioLogFile::attach(scenario::MeshPlay& mesh) {
    if (mode_ != RadioLogMode::None) listInManifest(runFolder_, path_);
    if (mode_ == RadioLogMode::Full) file_.emplace(path_, Durability::Regenerated);
    mesh.streamLog([this](const std::string& line) {
        if (file_) file_->write(line.data(), line.size());
    });
}

std::string RadioLogFile::finish(scenario::MeshPlay& mesh, bool interrupted) {
    mesh.finishLog();
    if (mode_ == RadioLogMode::Summary) {
        const std::string lines = mesh::tallyLines(mesh.tally(), mesh.mesh().log().drops.size(), mesh.names());
        file_.emplace(path_, Durability::Regenerated);
        file_->write(lines.data(), lines.size());
    }
    if (interrupted && file_) {
        interrupted_ = true;
        path_ = (std::filesystem::path(path_).parent_path() / partialRadioLogName).string();
        listInManifest(runFolder_, path_);
    }
    return file_ ? committed(*file_, path_) : "";
}

}  // namespace runner
