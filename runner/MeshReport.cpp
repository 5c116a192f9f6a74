#include "runner/MeshReport.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "image/AtomicFile.h"
#include "mesh/RadioLogText.h"
#include "runner/Markup.h"

namespace runner {

namespace {

constexpr char radioLogName[] = "radio-log.jsonl";

constexpr char legend[] =
    "<p class=\"legend\"><span style=\"color:#2a6fdb\">&#9632;</span> sent &middot; "
    "<span style=\"color:#8fb3ee\">&#9632;</span> forwarded &middot; "
    "<span style=\"color:#1a9b3c\">&#9650;</span> received &middot; "
    "<span style=\"color:#999\">&#9650;</span> duplicate &middot; "
    "<span style=\"color:#d22\">&#9650;</span> collision &middot; "
    "<span style=\"color:#e88a00\">&#9650;</span> half duplex &middot; "
    "<span style=\"color:#8a2be2\">&#9650;</span> lost</p>";

}  // namespace

std::string writeRadioLog(const ScenarioReport& report, const std::string& outputFolder) {
    if (!report.mesh) return "";
    std::error_code ignored;
    std::filesystem::create_directories(outputFolder, ignored);
    const std::string path = radioLogPath(outputFolder);
    const std::string lines = mesh::radioLogJsonLines(report.mesh->log, report.mesh->names);
    std::string failure;
    const auto whole = [&](FILE* file) { return std::fwrite(lines.data(), 1, lines.size(), file) == lines.size(); };
    if (writeFileAtomically(path, whole, &failure, Durability::Regenerated)) return "";
    return "cannot write " + path + (failure.empty() ? "" : ": " + failure);
}

std::string radioLogPath(const std::string& outputFolder) {
    return (std::filesystem::path(outputFolder) / radioLogName).string();
}

std::string dropSummary(const ScenarioReport& report) {
    if (!report.mesh || report.mesh->log.drops.empty()) return "";
    const std::vector<mesh::Drop>& drops = report.mesh->log.drops;
    const auto inFlight = static_cast<size_t>(std::count_if(
        drops.begin(), drops.end(), [](const mesh::Drop& d) { return d.reason == mesh::DropReason::InFlight; }));
    std::string parts;
    if (inFlight > 0) parts = std::to_string(inFlight) + " with too many packets in flight";
    if (inFlight < drops.size()) {
        parts += (parts.empty() ? "" : ", ") + std::to_string(drops.size() - inFlight) + " with the radio off";
    }
    return std::to_string(drops.size()) + (drops.size() == 1 ? " send" : " sends") + " dropped (" + parts + ")";
}

std::string meshSection(const ScenarioReport& report) {
    if (!report.mesh) return "";
    const scenario::MeshOutcome& mesh = *report.mesh;
    const std::string drops = dropSummary(report);
    return "<h3>Radio timeline</h3><p class=\"file\">" + std::to_string(mesh.log.transmissions.size()) +
           " transmissions, " + std::to_string(mesh.log.receptions.size()) + " receptions" +
           (drops.empty() ? "" : ", " + drops) + " &middot; " + radioLogName + " beside the pictures</p>\n" +
           mesh::radioTimelineSvg(mesh.log, mesh.names, mesh.endMs) + legend + "\n";
}

std::string snapshotNode(const ScenarioReport& report, const std::string& snapshot) {
    if (!report.mesh) return "";
    for (const auto& [name, node] : report.mesh->snapshotNodes) {
        if (name == snapshot) return node;
    }
    return "";
}

}  // namespace runner
