#include "runner/MergeCommand.h"

#include "image/AtomicFile.h"
#include "runner/MovedPictures.h"
#include "runner/RadioLogFile.h"
#include "runner/Reports.h"
#include "runner/RunManifest.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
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

// A record's name as one console line shows it: a control character (a NUL would end the line) as '?'.
std::string shown(std::string name) {
    std::replace_if(name.begin(), name.end(), isControlCharacter, '?');
    return name;
}

// "" when every path the record names stays inside its run's folder: its pictures' folder is one
// name below it, and the radio log link points into that folder; otherwise why not.
std::string pathsStayInside(const ScenarioRecord& record, const std::string& runFolder) {
    const std::string& folder = record.folder;
    const bool oneName = folder.empty() || (folder != "." && folder != ".." && folder.find('/') == std::string::npos &&
                                            std::none_of(folder.begin(), folder.end(), isControlCharacter));
    if (!oneName) return "names the folder '" + shown(folder) + "', which is not a folder inside " + runFolder;
    const std::string& link = record.radioLogLink;
    if (!link.empty() && (folder.empty() || (link != folder + "/" + radioLogName && link != folder + "/" + partialRadioLogName)))
        return "links the radio log '" + shown(link) + "', which is not a file in " + (fs::path(runFolder) / folder).string();
    return "";
}

// Every folder's records and shards, or "" and the first reason not to merge them. A file played by
// two of the runs is named in playedTwice, for after the shards' own faults, which say more.
std::string readRuns(const std::vector<std::string>& runFolders, std::vector<MergedRecord>& merged,
                     std::vector<std::optional<Shard>>& shards, std::string& playedTwice) {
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
        for (size_t i = 0; i < read.records.size(); ++i) {
            if (const std::string problem = pathsStayInside(read.records[i], runFolders[run]); !problem.empty())
                return path + ": scenario " + std::to_string(i + 1) + " " + problem;
        }
        for (ScenarioRecord& record : read.records) {
            if (record.folder.empty()) {
                // A path with no file to play is named by every shard of the run; once is enough.
                if (!pathsWithout.insert({record.file, record.order}).second) continue;
            } else if (const auto [it, fresh] = playedBy.emplace(record.file, run);
                       !fresh && it->second != run && playedTwice.empty()) {
                playedTwice = shown(record.file) + " was played by two of the runs: " + runFolders[it->second] + " and " + runFolders[run];
            }
            merged.push_back({std::move(record), run});
        }
    }
    return "";
}

// Copies one file through the atomic writer; "" or why not, with the system's reason.
std::string copyFile(const fs::path& from, const fs::path& to, const std::string& outputFolder) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return "cannot read " + from.string() + ": " + std::strerror(errno);
    listInManifest(outputFolder, to.string());
    std::string failure;
    const bool copied = writeFileAtomically(to.string(), [&](FILE* file) {
        char buffer[1 << 16];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            if (std::fwrite(buffer, 1, static_cast<size_t>(in.gcount()), file) != static_cast<size_t>(in.gcount())) return false;
        }
        return !in.bad();
    }, &failure, Durability::Regenerated);
    return copied ? "" : "cannot copy " + from.string() + " to " + to.string() + ": " + failure;
}

// Copies a scenario's pictures and radio log (the files of its folder; never a link, a folder
// inside it or a temporary file a killed run left) into the merged folder under a name not yet
// taken, and points its radio log link there.
std::string copyPictures(const std::string& outputFolder, const std::string& runFolder, ScenarioRecord& record,
                         std::set<std::string>& taken) {
    std::string name = record.folder;
    for (int n = 2; !taken.insert(name).second; ++n) name = record.folder + "-" + std::to_string(n);
    const fs::path from = fs::path(runFolder) / record.folder;
    const fs::path to = fs::path(outputFolder) / name;
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(from, error))) {
        if (!fs::exists(to, error)) listInManifest(outputFolder, to.string(), true);
        fs::create_directories(to, error);
        if (error) return "cannot make " + to.string() + ": " + error.message();
        std::vector<fs::path> files;
        for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
            const std::string file = it->path().filename().string();
            if (it->symlink_status(error).type() == fs::file_type::regular && !isTemporaryName(file)) files.push_back(it->path());
        }
        if (error) return "cannot list " + from.string() + ": " + error.message();
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            if (std::string problem = copyFile(file, to / file.filename(), outputFolder); !problem.empty()) return problem;
        }
    }
    movePictures(record, to.string());
    if (name != record.folder && !record.radioLogLink.empty())
        record.radioLogLink = name + "/" + fs::path(record.radioLogLink).filename().string();
    record.folder = name;
    return "";
}

// The merged report, JUnit file and record, all three or none: each is written beside its place
// first, and only when all are complete do they take their names.
bool writeAllOrNone(FILE* out, const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<std::unique_ptr<AtomicFile>> written;
    for (const auto& [path, content] : files) {
        auto& file = written.emplace_back(std::make_unique<AtomicFile>(path, Durability::Regenerated));
        if (!file->write(content.data(), content.size())) {
            std::fprintf(out, "cannot write %s: %s\n", path.c_str(), file->failure().c_str());
            return false;
        }
    }
    for (size_t i = 0; i < written.size(); ++i) {
        if (!written[i]->commit()) {
            std::fprintf(out, "cannot write %s: %s\n", files[i].first.c_str(), written[i]->failure().c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

RunStatus mergeRuns(const std::string& outputFolder, const std::vector<std::string>& runFolders, uint32_t expectedShards,
                    FILE* out) {
    const time_t began = std::time(nullptr);
    std::vector<MergedRecord> merged;
    std::vector<std::optional<Shard>> shards;
    std::string playedTwice;
    std::string problem = readRuns(runFolders, merged, shards, playedTwice);
    if (problem.empty()) problem = refusedOutput("the merged folder " + outputFolder, outputFolder, runFolders);
    if (problem.empty()) problem = incompleteSplit(shards, runFolders, expectedShards);
    if (problem.empty()) problem = playedTwice;
    if (!problem.empty()) {
        std::fprintf(out, "cannot merge: %s\n", problem.c_str());
        return outputError;
    }
    RunOptions options;
    options.outputFolder = outputFolder;
    options.paths = runFolders;
    if (const std::string problem =
            prepareOutputs(options, "the merged folder " + outputFolder, {"report.html", "junit.xml", runRecordName});
        !problem.empty()) {
        std::fprintf(out, "cannot merge: %s\n", problem.c_str());
        return outputError;
    }
    const fs::path folder(outputFolder);
    const std::string reportPath = (folder / "report.html").string();
    const std::string junitPath = (folder / "junit.xml").string();
    const std::string recordPath = (folder / runRecordName).string();
    // OUT shows this merge only: a killed merge's temporary files and the earlier merge's files go
    // first (the temporaries before its folders, which go when empty), then this one lists its own.
    std::error_code ignored;
    removeAbandonedTemporaries(outputFolder, began);
    for (const std::string& path : {reportPath, junitPath, recordPath}) fs::remove(path, ignored);
    const EarlierRun earlier = removeEarlierRun(outputFolder);
    std::fputs(leftAloneNote(outputFolder, earlier).c_str(), out);
    for (const std::string& path : {reportPath, junitPath, recordPath}) listInManifest(outputFolder, path);
    std::stable_sort(merged.begin(), merged.end(),
                     [](const MergedRecord& a, const MergedRecord& b) { return a.record.order < b.record.order; });
    std::vector<ScenarioRecord> records;
    std::set<std::string> taken;
    for (MergedRecord& entry : merged) {
        if (!entry.record.folder.empty()) {
            if (const std::string problem = copyPictures(outputFolder, runFolders[entry.run], entry.record, taken);
                !problem.empty()) {
                // Without every file the merge is not the runs' report: none of the three is written.
                std::fprintf(out, "%s\nno report written: the merge is incomplete\n", problem.c_str());
                return outputError;
            }
        }
        std::fputs(entry.record.console.c_str(), out);
        records.push_back(std::move(entry.record));
    }
    const size_t failed = failedCount(records);
    std::fputs(summaryLines(records).c_str(), out);
    if (!writeAllOrNone(out, {{reportPath, htmlReport(records, outputFolder)}, {junitPath, junitReport(records)},
                              {recordPath, runRecordJson(records)}}))
        return outputError;
    std::fprintf(out, "report: %s\n", reportPath.c_str());
    return failed == 0 ? allPassed : someFailed;
}

}  // namespace runner
