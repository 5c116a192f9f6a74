#include "runner/RadioLogFile.h"

#include <filesystem>
#include <system_error>

namespace runner {

namespace {

std::string quoted(const std::string& text) {
    std::string result = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') result += '\\';
        result += c;
    }
    return result + "\"";
}

}  // namespace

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
        const std::string lines = summaryLines(mesh);
        file_.emplace(path_, Durability::Regenerated);
        file_->write(lines.data(), lines.size());
    }
    if (!file_ || file_->commit()) return "";
    return "cannot write " + path_ + (file_->failure().empty() ? "" : ": " + file_->failure());
}

// One line for the whole mesh, then one per node: what it sent and how many packets it heard.
std::string RadioLogFile::summaryLines(const scenario::MeshPlay& mesh) const {
    const mesh::RadioTally tally = mesh.tally();
    const auto of = [](const std::vector<uint64_t>& counts, uint32_t node) {
        return std::to_string(node < counts.size() ? counts[node] : 0);
    };
    std::string lines = "{\"event\":\"summary\",\"sent\":" + std::to_string(tally.sent) +
                        ",\"lost\":" + std::to_string(tally.lost) + ",\"collisions\":" +
                        std::to_string(tally.collisions) + ",\"dropped\":" +
                        std::to_string(mesh.mesh().log().drops.size()) + "}\n";
    for (uint32_t node = 0; node < mesh.mesh().size(); ++node) {
        lines += "{\"event\":\"summary\",\"node\":" + quoted(mesh.mesh().node(node).name) +
                 ",\"sent\":" + of(tally.sentBy, node) + ",\"heard\":" + of(tally.heardBy, node) + "}\n";
    }
    return lines;
}

}  // namespace runner
