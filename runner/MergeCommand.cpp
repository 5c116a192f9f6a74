#include "runner/MergeCommand.h"

#include "runner/Markup.h"
#include "runner/MovedPictures.h"
#include "runner/RadioLogFile.h"
#include "runner/Reports.h"
#include "runner/SnapshotStore.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <system_error>

namespace runner {

namespace {

namespace fs = std::filesystem;

struct MergedRecord {
    ScenarioRecord record;
    size_t run;  // which of the folders it comes from
};

// Every folder's records, or "" and the first reason not to merge them.
std::string readRuns(const std::vector<std::string>& runFolders, uint32_t expectedShards, std::vector<MergedRecord>& merged) {
    std::vector<std::optional<Shard>> shards;
    std::string playedTwice;  // named after the shards' own faults, which say more
    std::map<std::string, size_t> playedBy;  // file, run
    std::set<std::pair<std::string, size_t>> pathsWithout;
    for (size_t run = 0; run < runFolders.size(); ++run) {
        const std::string path = (fs::path(runFolders[run]) / runRecordName).string();
        std::error_code error;
        if (!fs::is_regular_file(path, error))
            return runFolders[run] + " holds no " + runRecordName + " (the output folder of a --run has one)";
        std::ifstream in(path, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ReadRunRecord read = parseRunRecord(text);
        if (!in.eof() && in.fail()) read.problem = "cannot read it";
        if (!read.problem.empty()) return path + ": " + read.problem;
        shards.push_back(read.shard);
        for (ScenarioRecord& record : read.records) {
            if (record.folder.empty()) {
                // A path with no file to play is named by every shard of the run; once is enough.
                if (!pathsWithout.insert({record.file, record.order}).second) continue;
            } else if (const auto [it, fresh] = playedBy.emplace(record.file, run);
                       !fresh && it->second != run && playedTwice.empty()) {
                playedTwice = record.file + " was played by two of the runs: " + runFolders[it->second] + " and " + runFolders[run];
            }
            merged.push_back({std::move(record), run});
        }
    }
    const std::string split = incompleteSplit(shards, runFolders, expectedShards);
    return split.empty() ? playedTwice : split;
}

// Copies a scenario's pictures into the merged folder under a name not yet taken, and points its
// section's radio log link there.
std::string copyPictures(const std::string& outputFolder, const std::string& runFolder, ScenarioRecord& record,
                         std::set<std::string>& taken) {
    std::string name = record.folder;
    for (int n = 2; !taken.insert(name).second; ++n) name = record.folder + "-" + std::to_string(n);
    const fs::path from = fs::path(runFolder) / record.folder;
    const fs::path to = fs::path(outputFolder) / name;
    std::error_code error;
    if (fs::is_directory(from, error)) {
        removeRunPictures(to.string());
        fs::remove(radioLogPath(to.string()), error);
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
        if (error) return "cannot copy " + from.string() + " to " + to.string() + ": " + error.message();
    }
    movePictures(record, to.string());
    if (name != record.folder && !record.radioLogLink.empty()) {
        const std::string link = name + "/" + radioLogName;
        const std::string before = "href=\"" + escapeMarkup(record.radioLogLink) + "\"";
        if (const size_t at = record.section.find(before); at != std::string::npos)
            record.section.replace(at, before.size(), "href=\"" + escapeMarkup(link) + "\"");
        record.radioLogLink = link;
    }
    record.folder = name;
    return "";
}

}  // namespace

RunStatus mergeRuns(const std::string& outputFolder, const std::vector<std::string>& runFolders, uint32_t expectedShards,
                    FILE* out) {
    std::error_code error;
    for (const std::string& run : runFolders) {
        if (fs::exists(outputFolder, error) && fs::equivalent(outputFolder, run, error)) {
            std::fprintf(out, "cannot merge: %s is one of the folders merged; name a new folder\n", outputFolder.c_str());
            return outputError;
        }
    }
    std::vector<MergedRecord> merged;
    if (const std::string problem = readRuns(runFolders, expectedShards, merged); !problem.empty()) {
        std::fprintf(out, "cannot merge: %s\n", problem.c_str());
        return outputError;
    }
    RunOptions options;
    options.outputFolder = outputFolder;
    options.outputFolderGiven = true;
    if (const std::string problem = prepareOutputs(options); !problem.empty()) {
        std::fprintf(out, "cannot merge: %s\n", problem.c_str());
        return outputError;
    }
    std::stable_sort(merged.begin(), merged.end(),
                     [](const MergedRecord& a, const MergedRecord& b) { return a.record.order < b.record.order; });
    std::vector<ScenarioRecord> records;
    std::set<std::string> taken;
    bool written = true;
    for (MergedRecord& entry : merged) {
        if (!entry.record.folder.empty()) {
            if (const std::string problem = copyPictures(outputFolder, runFolders[entry.run], entry.record, taken);
                !problem.empty()) {
                std::fprintf(out, "%s\n", problem.c_str());
                written = false;
            }
        }
        std::fputs(entry.record.console.c_str(), out);
        records.push_back(std::move(entry.record));
    }
    const size_t failed = failedCount(records);
    std::fputs(summaryLines(records).c_str(), out);
    const fs::path folder(outputFolder);
    const std::string reportPath = (folder / "report.html").string();
    if (writeResultFile(out, reportPath, htmlReport(records))) {
        std::fprintf(out, "report: %s\n", reportPath.c_str());
    } else {
        written = false;
    }
    written = writeResultFile(out, (folder / "junit.xml").string(), junitReport(records)) && written;
    written = writeResultFile(out, (folder / runRecordName).string(), runRecordJson(records)) && written;
    if (!written) return outputError;
    return failed == 0 ? allPassed : someFailed;
}

}  // namespace runner
