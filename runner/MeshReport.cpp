#include "runner/MeshReport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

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

size_t svgElements(const std::string& svg) {
    size_t elements = 0;
    for (size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) elements += svg[at + 1] != '/';
    return elements;
}

// Takes a drawing into the report when it fits in what is left of the report's room.
bool fits(const std::string& drawing, ReportRoom& room) {
    const size_t elements = svgElements(drawing);
    if (elements > room.svgElements || drawing.size() > room.bytes) return false;
    room.svgElements -= elements;
    room.bytes -= drawing.size();
    return true;
}

// A closer timeline of each stretch of traffic that the whole run's timeline draws too thin, as
// many as fit in what the report has room for.
std::string closerTimelines(const mesh::TimelinePicture& picture, ReportRoom& room) {
    const uint64_t runMicros = picture.runMicros;
    const std::vector<mesh::TimeSpan> looks = mesh::closerLooks(picture, mesh::timelinePlotPixels);
    std::string html;
    size_t shown = 0;
    for (; shown < std::min(looks.size(), mostCloserLooks); ++shown) {
        const mesh::TimeSpan& look = looks[shown];
        char heading[160];
        std::snprintf(heading, sizeof heading, "<h4>Closer: %.2f s to %.2f s, %.0f&times; the scale</h4>\n",
                      static_cast<double>(look.fromMicros) / 1e6, static_cast<double>(look.toMicros) / 1e6,
                      static_cast<double>(runMicros) / static_cast<double>(look.toMicros - look.fromMicros));
        const std::string drawn = heading + mesh::radioTimelineSvg(picture, look) + "\n";
        if (!fits(drawn, room)) break;
        html += drawn;
    }
    if (looks.size() > shown) {
        html += "<p class=\"file\">" + std::to_string(looks.size() - shown) +
                " more stretches of traffic are only in the timeline above.</p>\n";
    }
    return html;
}

}  // namespace

RecordedMesh recordedMesh(const scenario::MeshOutcome& outcome) {
    RecordedMesh mesh;
    mesh.timeline = mesh::timelinePicture(outcome.log, outcome.names, outcome.endMs, mesh::reportBudget);
    mesh.dropped = outcome.log.dropped;
    mesh.airtime = recordedAirtime(outcome);
    return mesh;
}

std::string dropSummary(const RecordedMesh& mesh) {
    const uint64_t all = mesh.dropped.all();
    if (all == 0) return "";
    struct Reason {
        uint64_t count;
        const char* words;
    };
    const Reason reasons[] = {{mesh.dropped.inFlight, "with too many packets in flight"},
                              {mesh.dropped.radioOff, "with the radio off"},
                              {mesh.dropped.dutyCycle, "waiting for the duty cycle"}};
    std::string parts;
    for (const Reason& r : reasons) {
        if (r.count > 0) parts += (parts.empty() ? "" : ", ") + std::to_string(r.count) + " " + r.words;
    }
    return std::to_string(all) + (all == 1 ? " send" : " sends") + " dropped (" + parts + ")";
}

std::string meshSection(const ScenarioRecord& record, ReportRoom& room) {
    if (!record.mesh) return "";
    const mesh::TimelinePicture& picture = record.mesh->timeline;
    const std::string drops = dropSummary(*record.mesh);
    const std::string logFile = record.radioLogLink.empty()
                                    ? std::string()
                                    : " &middot; " + escapeMarkup(record.radioLogContents) + " in <a href=\"" +
                                          escapeMarkup(record.radioLogLink) + "\">" +
                                          escapeMarkup(std::filesystem::path(record.radioLogLink).filename().string()) + "</a>";
    std::string html = "<h3>Radio timeline</h3><p class=\"file\">" + std::to_string(picture.transmissions) +
                       " transmissions, " + std::to_string(picture.receptions) + " receptions" +
                       (drops.empty() ? "" : ", " + drops) + logFile + "</p>\n";
    const mesh::TimelineSummary& summary = picture.summary;
    if (summary.transmissions > 0) {
        char spans[160];
        std::snprintf(spans, sizeof spans, "up to %.1f s as counts per node in spans of %.0f s (darker: more traffic)",
                      static_cast<double>(summary.untilMicros) / 1e6, static_cast<double>(summary.spanMicros) / 1e6);
        html += "<p class=\"file\">A long run: the timeline shows " + std::to_string(summary.transmissions) +
                " transmissions and " + std::to_string(summary.receptions) + " receptions " + spans +
                ", and every one after that, as the run ended.</p>\n";
    }
    const std::string whole = mesh::radioTimelineSvg(picture) + legend + "\n";
    if (fits(html, room) && fits(whole, room)) {
        html += whole + closerTimelines(picture, room);
    } else {
        html += "<p class=\"file\">Its timeline is left out: the report holds as much as a browser opens at ease "
                "already; the radio log has every line.</p>\n";
    }
    return record.mesh->airtime ? html + airtimeTable(picture.names, *record.mesh->airtime) : html;
}

std::string snapshotNode(const ScenarioReport& report, const std::string& snapshot) {
    if (!report.mesh) return "";
    for (const auto& [name, node] : report.mesh->snapshotNodes) {
        if (name == snapshot) return node;
    }
    return "";
}

}  // namespace runner
