#include "runner/RadioLogFile.h"

#include "mesh/RadioLogLines.h"
#include "mesh/RadioLogStream.h"
#include "runner/RunManifest.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace runner {

namespace {

constexpr size_t bufferBytes = 1 << 20;
constexpr uint64_t estimateAfterMs = 60'000;
constexpr uint64_t largePerHour = 1ull << 30;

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

std::optional<uint64_t> radioLogSizeNamed(const std::string& text) {
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits == 0 || digits > 12) return std::nullopt;
    const std::string unit = text.substr(digits);
    const uint64_t shift = unit.empty() ? 0 : unit == "K" ? 10 : unit == "M" ? 20 : unit == "G" ? 30 : unit == "T" ? 40 : 64;
    if (shift == 64) return std::nullopt;
    const uint64_t number = std::stoull(text.substr(0, digits));
    if (number == 0 || number > (UINT64_MAX >> shift)) return std::nullopt;
    return number << shift;
}

std::string sizeText(uint64_t bytes) {
    const char* units[] = {"bytes", "kB", "MB", "GB", "TB"};
    size_t unit = 0;
    double value = static_cast<double>(bytes);
    while (value >= 1024 && unit + 1 < std::size(units)) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    if (bytes == 1) return "1 byte";
    std::snprintf(text, sizeof text, unit == 0 || value >= 10 ? "%.0f %s" : "%.1f %s", value, units[unit]);
    return text;
}

std::string writeRadioLog(const std::string& path, const mesh::RadioLog& log, const std::vector<std::string>& names) {
    AtomicFile file(path, Durability::Synced);
    std::string buffer;
    mesh::RadioLogStream(names, [&](const std::string& line) {
        buffer += line;
        if (buffer.size() < bufferBytes) return;
        file.write(buffer.data(), buffer.size());
        buffer.clear();
    }).finish(log);
    file.write(buffer.data(), buffer.size());
    return committed(file, path);
}

std::string radioLogPath(const std::string& outputFolder) {
    return (std::filesystem::path(outputFolder) / radioLogName).string();
}

RadioLogFile::RadioLogFile(std::string outputFolder, RadioLogMode mode, const std::string& runFolder, uint64_t maxBytes,
                           FILE* notices)
    : path_(radioLogPath(outputFolder)), runFolder_(runFolder), mode_(mode), maxBytes_(maxBytes), notices_(notices) {
    if (mode_ == RadioLogMode::None) return;
    std::error_code ignored;
    std::filesystem::create_directories(outputFolder, ignored);
}

std::string RadioLogFile::contents() const {
    if (mode_ == RadioLogMode::Summary) return interrupted_ ? "the totals per node up to the interruption" : "the totals per node";
    if (stopped_) return "the lines up to " + sizeText(maxBytes_) + " (--radio-log-max), then the totals per node";
    return interrupted_ ? "every line up to the interruption" : "every line";
}

std::unique_ptr<RadioLogFile> RadioLogFile::at(const std::string& path, uint64_t maxBytes, FILE* notices) {
    auto log = std::make_unique<RadioLogFile>(std::filesystem::path(path).parent_path().string(), RadioLogMode::Full, "",
                                              maxBytes, notices);
    log->path_ = path;
    return log;
}

void RadioLogFile::attach(scenario::MeshPlay& mesh, std::function<void(const std::string&)> also) {
    if (mode_ != RadioLogMode::None) listInManifest(runFolder_, path_);
    if (mode_ == RadioLogMode::Full) {
        file_.emplace(path_, Durability::Regenerated);
        buffer_.reserve(bufferBytes + 4096);
    }
    mesh.streamLog([this, &mesh, also = std::move(also)](const std::string& line) {
        take(line, mesh);
        if (also) also(line);
    });
}

void RadioLogFile::take(const std::string& line, const scenario::MeshPlay& mesh) {
    if (!file_ || stopped_) return;
    const uint64_t nowMs = mesh.mesh().nowMs();
    if (!estimated_ && nowMs >= estimateAfterMs) {
        estimated_ = true;
        const uint64_t perHour = bytes_ * 3'600'000 / nowMs;
        // Worth a word when it fills a disk's share, or stops within the simulated hour.
        if (perHour >= std::min(largePerHour, maxBytes_) && notices_) {
            std::fprintf(notices_, "%s: the radio log grows by %s in the first %llu s simulated, some %s per simulated hour; "
                         "it stops at %s (--radio-log-max; --radio-log summary writes totals only)\n",
                         path_.c_str(), sizeText(bytes_).c_str(), static_cast<unsigned long long>(nowMs / 1000),
                         sizeText(perHour).c_str(), sizeText(maxBytes_).c_str());
            std::fflush(notices_);
        }
    }
    if (bytes_ + line.size() > maxBytes_) {
        stopped_ = true;
        buffer_ += "{\"event\":\"stopped\",\"at_ms\":" + std::to_string(nowMs) + ",\"bytes\":" + std::to_string(bytes_) +
                   ",\"reason\":\"the log reached --radio-log-max " + sizeText(maxBytes_) + "; the summary follows\"}\n";
        flush();
        return;
    }
    buffer_ += line;
    bytes_ += line.size();
    if (buffer_.size() >= bufferBytes) flush();
}

void RadioLogFile::flush() {
    if (file_) file_->write(buffer_.data(), buffer_.size());
    buffer_.clear();
}

std::string RadioLogFile::finish(scenario::MeshPlay& mesh, bool interrupted) {
    mesh.finishLog();
    if (mode_ == RadioLogMode::Summary) file_.emplace(path_, Durability::Regenerated);
    if (mode_ == RadioLogMode::Summary || stopped_)
        buffer_ += mesh::tallyLines(mesh.tally(), mesh.mesh().log().drops.size(), mesh.names());
    flush();
    if (interrupted && file_) {
        interrupted_ = true;
        path_ = (std::filesystem::path(path_).parent_path() / partialRadioLogName).string();
        listInManifest(runFolder_, path_);
    }
    return file_ ? committed(*file_, path_) : "";
}

}  // namespace runner
