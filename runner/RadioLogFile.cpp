#include "runner/RadioLogFile.h"

#include "mesh/RadioLogLines.h"

#include <filesystem>
#include <system_error>

namespace runner {

std::optional<RadioLogMode> radioLogModeNamed(const std::string& word) {
    if (word == "none") return RadioLogMode::None;
    if (word == "summary") return RadioLogMode::Summary;
    if (word == "full") return RadioLogMode::Full;
    return std::nullopt;
}

std::string radioLogPath(const std::string& outputFolder) {
    return (std::filesystem::path(outputFolder) / radioLogName).string();
}

RadioLogFile::RadioLogFile(std::string outputFolder, RadioLogMode mode)
    : path_(radioLogPath(outputFolder)), mode_(mode) {
    if (mode_ == RadioLogMode::None) return;
    std::error_code ignored;
    std::filesystem::create_directories(outputFolder, ignored);
}

void RadioLogFile::attach(scenario::MeshPlay& mesh) {
    if (mode_ == RadioLogMode::Full) file_.emplace(path_, Durability::Regenerated);
    mesh.streamLog([this](const std::string& line) {
        if (file_) file_->write(line.data(), line.size());
    });
}

std::string RadioLogFile::finish(scenario::MeshPlay& mesh) {
    mesh.finishLog();
    if (mode_ == RadioLogMode::Summary) {
        const std::string lines = mesh::tallyLines(mesh.tally(), mesh.mesh().log().drops.size(), mesh.names());
        file_.emplace(path_, Durability::Regenerated);
        file_->write(lines.data(), lines.size());
    }
    if (!file_ || file_->commit()) return "";
    return "cannot write " + path_ + (file_->failure().empty() ? "" : ": " + file_->failure());
}

}  // namespace runner
