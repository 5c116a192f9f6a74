#include "runner/Reports.h"

#include "runner/Markup.h"
#include "runner/AirtimeReport.h"
#include "runner/MeshReport.h"

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace runner {

namespace {

namespace fs = std::filesystem;

std::string base64(const std::string& bytes) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string result;
    result.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
        if (left > 1) group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (left > 2) group |= static_cast<uint8_t>(bytes[i + 2]);
        result += digits[(group >> 18) & 63];
        result += digits[(group >> 12) & 63];
        result += left > 1 ? digits[(group >> 6) & 63] : '=';
        result += left > 2 ? digits[group & 63] : '=';
    }
    return result;
}

// A picture file as an <img> that needs nothing beside the page; folder: where the record's
// pictures are.
std::string inlineImage(const std::string& folder, const std::string& file, const std::string& caption) {
    if (file.empty()) return "";
    std::ifstream in(fs::path(folder) / file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty()) return "";
    const bool gif = file.size() > 4 && file.compare(file.size() - 4, 4, ".gif") == 0;
    return "<figure><img alt=\"" + escapeMarkup(caption) + "\" src=\"data:image/" + (gif ? "gif" : "png") +
           ";base64," + base64(bytes) +
           "\"><figcaption>" + escapeMarkup(caption) + "</figcaption></figure>";
}

const char* snapshotWord(SnapshotRecord::Status status) {
    switch (status) {
    case SnapshotRecord::Status::Matched: return "matches";
    case SnapshotRecord::Status::Stored: return "stored by --update";
    case SnapshotRecord::Status::Missing: return "no stored picture";
    case SnapshotRecord::Status::Differs: return "differs";
    case SnapshotRecord::Status::Unusable: return "stored picture unusable";
    case SnapshotRecord::Status::NotWritten: return "could not be stored";
    }
    return "?";
}

// A picture's file in the scenario's folder, where the record names it.
std::string fileName(const std::string& path) { return path.empty() ? "" : fs::path(path).filename().string(); }

RecordedSnapshot recordedSnapshot(const SnapshotRecord& snapshot, const std::string& node) {
    RecordedSnapshot recorded;
    recorded.name = snapshot.name;
    recorded.node = node;
    recorded.status = snapshotWord(snapshot.status);
    recorded.failed = snapshot.status != SnapshotRecord::Status::Matched && snapshot.status != SnapshotRecord::Status::Stored;
    if (snapshot.status == SnapshotRecord::Status::Differs) recorded.pixels = snapshot.difference.pixels;
    recorded.expected = fileName(snapshot.expectedPath);
    recorded.actual = fileName(snapshot.actualPath);
    recorded.diff = fileName(snapshot.diffPath);
    return recorded;
}

std::string snapshotSection(const RecordedSnapshot& snapshot, const std::string& folder) {
    std::string html = "<div class=\"snapshot" + std::string(snapshot.failed ? " failed" : "") + "\"><h4>" +
                       (snapshot.node.empty() ? "" : escapeMarkup(snapshot.node) + " &middot; ") + escapeMarkup(snapshot.name) +
                       " &mdash; " + escapeMarkup(snapshot.status);
    if (snapshot.status == "differs") html += ": " + std::to_string(snapshot.pixels) + " pixels";
    html += "</h4><div class=\"pictures\">";
    html += inlineImage(folder, snapshot.expected, "expected");
    html += inlineImage(folder, snapshot.actual, "actual");
    html += inlineImage(folder, snapshot.diff, "diff");
    return html + "</div></div>\n";
}

// folder: where the record's pictures are; room: what is left of the report's room for timelines.
std::string scenarioSection(const ScenarioRecord& record, const std::string& folder, ReportRoom& room) {
    if (record.notPlayed) {
        return "<section class=\"skipped\"><h2>SKIP " + escapeMarkup(record.file) + "</h2><p class=\"file\">" +
               escapeMarkup(record.failures.empty() ? "not played" : record.failures.front()) + "</p></section>\n";
    }
    std::string html = "<section class=\"" + std::string(record.passed ? "passed" : "failed") + "\"><h2>" +
                       (record.passed ? "PASS " : "FAIL ") + escapeMarkup(record.name) + "</h2><p class=\"file\">" +
                       escapeMarkup(record.file) + " &middot; " + std::to_string(record.simulatedMs) +
                       " ms simulated</p>\n";
    if (!record.folderNote.empty()) html += "<p class=\"file\">" + escapeMarkup(record.folderNote) + "</p>\n";
    if (!record.flaky.empty()) html += "<p class=\"flaky\">flaky: " + escapeMarkup(record.flaky) + "</p>\n";
    if (!record.failures.empty()) {
        html += "<ul class=\"failures\">";
        for (const std::string& failure : record.failures) html += "<li>" + escapeMarkup(failure) + "</li>";
        html += "</ul>\n";
        if (!record.failureFrame.empty())
            html += "<div class=\"pictures\">" + inlineImage(folder, record.failureFrame, "the frame when the step failed") +
                    "</div>\n";
    }
    html += meshSection(record, room);
    for (const RecordedSnapshot& snapshot : record.snapshots) html += snapshotSection(snapshot, folder);
    for (const RecordedCapture& capture : record.captures) {
        html += "<div class=\"snapshot\"><h4>" + escapeMarkup(capture.name) + ".gif &mdash; " +
                std::to_string(capture.frames) + " frames, " + std::to_string(capture.lengthMs) + " ms</h4>" +
                "<div class=\"pictures\">" + inlineImage(folder, capture.picture, capture.name + ".gif") + "</div></div>\n";
    }
    if (!record.steps.empty()) {
        html += "<table><tr><th>line</th><th>step</th><th>outcome</th></tr>\n";
        for (const RecordedStep& step : record.steps) {
            html += "<tr class=\"" + std::string(step.status == "failed" ? "failed" : "") + "\"><td>" +
                    std::to_string(step.line) + "</td><td><code>" + escapeMarkup(step.label) + "</code></td><td>" +
                    escapeMarkup(step.status) + (step.message.empty() ? "" : ": " + escapeMarkup(step.message)) +
                    "</td></tr>\n";
        }
        html += "</table>\n";
    }
    return html + "</section>\n";
}

constexpr char style[] =
    "body{font-family:sans-serif;margin:2em;background:#fafafa;color:#222}"
    "section{background:#fff;border-left:6px solid #2a2;padding:.5em 1em;margin:1em 0}"
    "section.failed{border-color:#d22}h2{margin:.2em 0}.file{color:#666;margin:0}"
    ".failures li{color:#b00;font-family:monospace;white-space:pre-wrap}"
    ".pictures{display:flex;gap:1em}figure{margin:0;flex:0 1 512px;min-width:0}"
    "img{width:100%;height:auto;image-rendering:pixelated;border:1px solid #888;background:#000}"
    "figcaption{text-align:center;color:#555}.snapshot.failed h4{color:#b00}"
    "table{border-collapse:collapse;margin:.5em 0}td,th{border:1px solid #ddd;padding:2px 6px;text-align:left}"
    "tr.failed td{background:#fee}";

}  // namespace

ScenarioRecord recordOf(const ScenarioReport& report, const std::string& pictureFolder) {
    ScenarioRecord record;
    record.file = report.file;
    record.passed = report.passed;
    record.failures = report.failures;
    record.seconds = report.seconds;
    record.outputFailed = report.outputFailed;
    record.folder = std::filesystem::path(pictureFolder).filename().string();
    record.pictureFolder = pictureFolder;
    record.radioLogLink = report.radioLogLink;
    record.radioLogContents = report.radioLogContents;
    record.folderNote = report.folderNote;
    record.name = report.name;
    record.simulatedMs = report.simulatedMs;
    record.failureFrame = fileName(report.failureFrame);
    record.steps = report.steps;
    for (const SnapshotRecord& snapshot : report.snapshots)
        record.snapshots.push_back(recordedSnapshot(snapshot, snapshotNode(report, snapshot.name)));
    for (const CaptureRecord& capture : report.captures)
        record.captures.push_back({capture.name, capture.frames, static_cast<uint64_t>(capture.lengthCs) * 10, fileName(capture.path)});
    if (report.mesh) record.mesh = recordedMesh(*report.mesh);
    for (const std::string& written : report.written) record.console += "wrote " + written + "\n";
    record.flaky = report.flaky;
    if (!report.folderNote.empty()) record.console += "note: " + report.file + ": " + report.folderNote + "\n";
    if (report.passed) record.console += (report.flaky.empty() ? "PASS " : "FLAKY ") + report.file + "\n";
    if (!report.flaky.empty()) record.console += "     " + report.flaky + "\n";
    for (size_t i = 0; i < report.failures.size(); ++i) {
        record.console += (i == 0 ? "FAIL " : "     ") + report.failures[i] + "\n";
    }
    if (record.mesh) {
        if (const std::string drops = dropSummary(*record.mesh); !drops.empty()) record.console += "     " + drops + "\n";
    }
    if (report.mesh) record.console += dutyCycleWarnings(*report.mesh);
    return record;
}

size_t failedCount(const std::vector<ScenarioRecord>& records) {
    return static_cast<size_t>(std::count_if(records.begin(), records.end(),
                                             [](const ScenarioRecord& record) { return !record.passed && !record.notPlayed; }));
}

ScenarioRecord notPlayedRecord(const std::string& file, const std::string& why) {
    ScenarioRecord record;
    record.file = file;
    record.notPlayed = true;
    record.console = "SKIP " + file + " (not played: " + why + ")\n";
    record.failures.push_back("not played: " + why);
    return record;
}

std::string summaryLines(const std::vector<ScenarioRecord>& records) {
    const size_t failed = failedCount(records);
    const size_t skipped = static_cast<size_t>(
        std::count_if(records.begin(), records.end(), [](const ScenarioRecord& record) { return record.notPlayed; }));
    const size_t flaky = static_cast<size_t>(
        std::count_if(records.begin(), records.end(), [](const ScenarioRecord& record) { return !record.flaky.empty(); }));
    std::string text = std::to_string(records.size() - failed - skipped) + " passed, " + std::to_string(failed) + " failed" +
                       (skipped ? ", " + std::to_string(skipped) + " skipped" : "") + "\n";
    if (flaky) text += std::to_string(flaky) + " of them flaky (passed on a retry)\n";
    return text;
}

std::string htmlReport(const std::vector<ScenarioRecord>& records, const std::string& outputFolder) {
    std::vector<const ScenarioRecord*> ordered;
    for (const ScenarioRecord& record : records) ordered.push_back(&record);
    std::stable_partition(ordered.begin(), ordered.end(), [](const ScenarioRecord* record) { return !record->passed; });
    const size_t failed = failedCount(records);
    const size_t skipped = static_cast<size_t>(
        std::count_if(records.begin(), records.end(), [](const ScenarioRecord& record) { return record.notPlayed; }));
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Scenario report</title>"
                       "<style>" + std::string(style) + "</style></head><body>\n";
    html += "<h1>Scenario report: " + std::to_string(records.size() - failed - skipped) + " passed, " +
            std::to_string(failed) + " failed" + (skipped ? ", " + std::to_string(skipped) + " not played" : "") + "</h1>\n";
    ReportRoom room;  // failed files come first, so theirs are the timelines a full report still shows
    for (const ScenarioRecord* record : ordered)
        html += scenarioSection(*record, (fs::path(outputFolder) / record->folder).string(), room);
    return html + "</body></html>\n";
}

std::string junitReport(const std::vector<ScenarioRecord>& records) {
    double seconds = 0;
    for (const ScenarioRecord& record : records) seconds += record.seconds;
    const size_t skipped = static_cast<size_t>(
        std::count_if(records.begin(), records.end(), [](const ScenarioRecord& record) { return record.notPlayed; }));
    const std::string counts = " tests=\"" + std::to_string(records.size()) + "\" failures=\"" +
                               std::to_string(failedCount(records)) + "\" errors=\"0\"";
    // Jenkins' schema knows skipped= on a testsuite only; a root that holds it fails validation.
    const std::string suiteCounts = counts + (skipped ? " skipped=\"" + std::to_string(skipped) + "\"" : "");
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", seconds);
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites" + counts + " time=\"" + time +
                      "\">\n  <testsuite name=\"scenarios\"" + suiteCounts + " time=\"" + time + "\">\n";
    for (const ScenarioRecord& record : records) {
        std::snprintf(time, sizeof time, "%.3f", record.seconds);
        xml += "    <testcase classname=\"scenarios\" name=\"" + escapeMarkup(record.file) + "\" time=\"" + time + "\"";
        if (record.passed && record.flaky.empty()) {
            xml += "/>\n";
            continue;
        }
        if (record.passed) {
            xml += ">\n      <system-out>flaky: " + escapeMarkup(record.flaky) + "</system-out>\n    </testcase>\n";
            continue;
        }
        if (record.notPlayed) {
            xml += ">\n      <skipped message=\"" + escapeMarkup(record.failures.front()) + "\"/>\n    </testcase>\n";
            continue;
        }
        std::string details;
        for (const std::string& failure : record.failures) details += failure + "\n";
        xml += ">\n      <failure message=\"" + escapeMarkup(record.failures.front()) + "\">" + escapeMarkup(details) +
               "</failure>\n    </testcase>\n";
    }
    return xml + "  </testsuite>\n</testsuites>\n";
}

}  // namespace runner
