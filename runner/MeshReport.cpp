#include "runner/MeshReport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "image/AtomicFile.h"
#include "mesh/RadioLogText.h"
#include "runner/AirtimeReport.h"
#include "runner/Markup.h"
#include "runner/RadioLogFile.h"

namespace runner {

namespace {

constexpr char legend[] =
    "<p class=\"legend\"><span style=\"color:#2a6fdb\">&#9632;</span> sent &middot; "
    "<span style=\"color:#8fb3ee\">&#9632;</span> forwarded &middot; "
    "<span style=\"color:#1a9b3c\">&#9650;</span> received &middot; "
    "<span style=\"color:#999\">&#9650;</span> duplicate &middot; "
    "<span style=\"color:#d22\">&#9650;</span> collision &middot; "
    "<span style=\"color:#e88a00\">&#9650;</span> half duplex &middot; "
    "<span style=\"color:#8a2be2\">&#9650;</span> lost</p>";

constexpr size_t mostCloserLooks = 6;

// A closer timeline of each stretch of traffic that the whole run's timeline draws too thin.
std::string closerTimelines(const scenario::MeshOutcome& mesh) {
    const uint64_t runMicros = mesh::wholeRun(mesh.log, mesh.endMs).toMicros;
    const std::vector<mesh::TimeSpan> looks = mesh::closerLooks(mesh.log, runMicros, mesh::timelinePlotPixels);
    std::string html;
    for (size_t i = 0; i < std::min(looks.size(), mostCloserLooks); ++i) {
        const mesh::TimeSpan& look = looks[i];
        char heading[160];
        std::snprintf(heading, sizeof heading, "<h4>Closer: %.2f s to %.2f s, %.0f&times; the scale</h4>\n",
                      static_cast<double>(look.fromMicros) / 1e6, static_cast<double>(look.toMicros) / 1e6,
                      static_cast<double>(runMicros) / static_cast<double>(look.toMicros - look.fromMicros));
        html += heading + mesh::radioTimelineSvg(mesh.log, mesh.names, look) + "\n";
    }
    if (looks.size() > mostCloserLooks) {
        html += "<p class=\"file\">" + std::to_string(looks.size() - mostCloserLooks) +
                " more stretches of traffic are only in the timeline above.</p>\n";
    }
    return html;
}

}  // namespace

std::string dropSummary(const ScenarioReport& report) {
    if (!report.mesh || report.mesh->log.drops.empty()) return "";
    const std::vector<mesh::Drop>& drops = report.mesh->log.drops;
    struct Reason {
        mesh::DropReason reason;
        const char* words;
    };
    constexpr Reason reasons[] = {{mesh::DropReason::InFlight, "with too many packets in flight"},
                                  {mesh::DropReason::RadioOff, "with the radio off"},
                                  {mesh::DropReason::DutyCycle, "waiting for the duty cycle"}};
    std::string parts;
    for (const Reason& r : reasons) {
        const auto count = std::count_if(drops.begin(), drops.end(), [&](const mesh::Drop& d) { return d.reason == r.reason; });
        if (count > 0) parts += (parts.empty() ? "" : ", ") + std::to_string(count) + " " + r.words;
    }
    return std::to_string(drops.size()) + (drops.size() == 1 ? " send" : " sends") + " dropped (" + parts + ")";
}

std::string meshSection(const ScenarioReport& report) {
    if (!report.mesh) return "";
    const scenario::MeshOutcome& mesh = *report.mesh;
    const std::string drops = dropSummary(report);
    const std::string logFile = report.radioLogLink.empty()
                                    ? std::string()
                                    : " &middot; " + escapeMarkup(report.radioLogContents) + " in <a href=\"" +
                                          escapeMarkup(report.radioLogLink) + "\">" +
                                          escapeMarkup(std::filesystem::path(report.radioLogLink).filename().string()) + "</a>";
    std::string html = "<h3>Radio timeline</h3><p class=\"file\">" + std::to_string(mesh.log.transmissions.size()) +
                       " transmissions, " + std::to_string(mesh.log.receptions.size()) + " receptions" +
                       (drops.empty() ? "" : ", " + drops) + logFile + "</p>\n";
    const mesh::TimelineSummary& summary = mesh.log.summarised;
    if (summary.transmissions > 0) {
        char spans[160];
        std::snprintf(spans, sizeof spans, "up to %.1f s as counts per node in spans of %.0f s (darker: more traffic)",
                      static_cast<double>(summary.untilMicros) / 1e6, static_cast<double>(summary.spanMicros) / 1e6);
        html += "<p class=\"file\">A long run: the timeline shows " + std::to_string(summary.transmissions) +
                " transmissions and " + std::to_string(summary.receptions) + " receptions " + spans +
                ", and every one after that, as the run ended.</p>\n";
    }
    return html + mesh::radioTimelineSvg(mesh.log, mesh.names, mesh.endMs) + legend + "\n" + closerTimelines(mesh) +
           airtimeTable(mesh);
}

std::string snapshotNode(const ScenarioReport& report, const std::string& snapshot) {
    if (!report.mesh) return "";
    for (const auto& [name, node] : report.mesh->snapshotNodes) {
        if (name == snapshot) return node;
    }
    return "";
}

}  // namespace runner
