#include "runner/RunCommand.h"

#include "image/AtomicFile.h"
#include "image/PendingFiles.h"
#include "runner/ParallelRun.h"
#include "runner/GithubActions.h"
#include "runner/Processors.h"
#include "runner/Reports.h"
#include "runner/RunChoices.h"
#include "runner/RunManifest.h"
#include "runner/ScenarioRun.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <system_error>

namespace runner {

namespace {

namespace fs = std::filesystem;

// A folder stands for the *.yaml files in it and its subfolders (hidden ones aside, such as a CI
// tool's working copies), in the order of their paths below it; anything else is taken as a file.
// Each comes with its path below the folder, "/" between the parts.
std::vector<SuiteFile> scenarioFiles(const std::string& path, std::string& problem) {
    std::error_code error;
    if (!fs::is_directory(path, error)) return {{path, fs::path(path).filename().string()}};
    std::vector<SuiteFile> files;
    const fs::path root(path);
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        std::error_code unreadable;  // an entry that vanished or cannot be looked at is no scenario
        if (it->is_directory(unreadable) && it->path().filename().string().starts_with(".")) {
            it.disable_recursion_pending();
        } else if (it->path().extension() == ".yaml" && it->is_regular_file(unreadable)) {
            files.push_back({it->path().string(), it->path().lexically_relative(root).generic_string()});
        }
    }
    if (error) {
        problem = path + ":1:1: cannot list the folder: " + error.message();
        return {};
    }
    if (files.empty()) problem = path + ":1:1: no scenario files (*.yaml) in this folder or below it";
    std::sort(files.begin(), files.end(), [](const SuiteFile& a, const SuiteFile& b) { return a.fromRoot < b.fromRoot; });
    return files;
}

// The file's identity, so that a file named twice (itself and in its folder, or through two
// folders) is played once.
std::string identityOf(const std::string& file) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(file, error);
    return error ? file : canonical.string();
}

// The names the run writes in its output folder itself, which no scenario's folder may take.
bool runFileName(const std::string& name) {
    return name == "report.html" || name == runRecordName || name == runManifestName;
}

// A file's stem as a folder name inside the output folder, or "" when it cannot be one: empty, "."
// or ".." (a file named "...yaml"), a name the run writes itself, or one with control characters (a
// line feed would split the manifest's line).
std::string folderNameOf(const std::string& stem) {
    const bool control = std::any_of(stem.begin(), stem.end(), isControlCharacter);
    if (stem.empty() || stem == "." || stem == ".." || control || runFileName(stem)) return "";
    return stem;
}

struct PictureFolder {
    std::string path;
    std::string note;  // why it is not named after the file, for the console and the report
};

// Each scenario's pictures get a folder of their own, named after the file and unique in this run.
PictureFolder pictureFolder(const RunOptions& options, const std::string& file, std::set<std::string>& taken) {
    const std::string stem = fs::path(file).stem().string();
    const std::string safe = folderNameOf(stem);
    const std::string base = safe.empty() ? "scenario" : safe;
    std::string name = base;
    for (int n = 2; !taken.insert(name).second; ++n) name = base + "-" + std::to_string(n);
    PictureFolder folder{(fs::path(options.outputFolder) / name).string(), ""};
    std::string shown = stem;  // on one console line
    std::replace_if(shown.begin(), shown.end(), isControlCharacter, '?');
    if (safe.empty())
        folder.note = "its pictures are in " + name + "/: the file's name gives the folder name '" + shown +
                      "', which is not one inside " + options.outputFolder;
    return folder;
}

// True when place is folder or lies inside it, compared as the system resolves them, so that a
// second name of the same place (a link, "a/../a") is seen through.
bool within(const std::string& place, const std::string& folder) {
    std::error_code error;
    const fs::path inner = fs::weakly_canonical(fs::absolute(place, error), error);
    const fs::path outer = fs::weakly_canonical(fs::absolute(folder, error), error);
    return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

// The first of the inputs that output is, or holds; "" when none.
std::string inputAt(const std::string& output, const std::vector<std::string>& inputs) {
    std::error_code error;
    for (const std::string& input : inputs) {
        if (fs::exists(input, error) && within(input, output)) return input;
    }
    return "";
}

// A scenario this run plays, in the order of the console and the reports, or a path given with none to play.
struct PlannedScenario {
    std::string file;     // the file, or the path that has none
    std::string problem;  // why the path has none to play, empty for a file
    size_t order = 0;     // its place in a run of the whole suite, unsharded
};

struct Suite {
    std::vector<PlannedScenario> planned;
    size_t files = 0;    // found under all paths (and chosen by --last-failed and --grep)
    size_t playing = 0;  // of them this run's
    std::string problem;  // why the run cannot choose its files (an unreadable --timings or --last-failed)
    std::vector<std::pair<std::string, std::string>> storedPictures;  // every file found and its pictures' folder
};

// --last-failed and --grep: the files that stay.
std::vector<SuiteFile> chosen(std::vector<SuiteFile> files, const RunOptions& options, std::string& problem) {
    if (!options.lastFailedFolder.empty()) {
        const FailedFiles failed = failedIn(options.lastFailedFolder);
        problem = failed.problem.empty() ? "" : "--last-failed: " + failed.problem;
        std::set<std::string> identities;
        for (const std::string& file : failed.files) identities.insert(identityOf(file));
        const bool anyNamed = !files.empty();
        std::erase_if(files, [&](const SuiteFile& file) { return !identities.contains(identityOf(file.path)); });
        // Paths of another working folder name no file here: that is no green run of what failed there.
        const auto here = [](const std::string& file) {
            std::error_code error;
            return fs::exists(file, error);
        };
        if (anyNamed && files.empty() && !failed.files.empty() && std::none_of(failed.files.begin(), failed.files.end(), here)) {
            std::string examples;
            for (size_t i = 0; i < failed.files.size() && i < 3; ++i) examples += (i ? ", " : "") + failed.files[i];
            problem = "--last-failed: none of the " + std::to_string(failed.files.size()) + " files that failed in " +
                      options.lastFailedFolder + " (" + examples + (failed.files.size() > 3 ? ", ..." : "") +
                      ") is a file from here: name them as that run did, from the folder it ran in";
        }
    }
    if (!options.grep.empty())
        std::erase_if(files, [&](const SuiteFile& file) { return !matchesGrep(options.grep, file.path); });
    return files;
}

std::vector<SuiteFile> shareOfRun(const std::vector<SuiteFile>& files, const RunOptions& options, std::string& problem) {
    if (!options.shard) return files;
    if (options.timingsFile.empty()) return shareOf(files, *options.shard);
    const Timings timings = readTimings(options.timingsFile);
    if (!timings.problem.empty()) problem = "--timings: " + timings.problem;
    std::map<std::string, double> seconds;
    for (const SuiteFile& file : files) {
        const std::string normal = fs::path(file.path).lexically_normal().generic_string();
        if (const auto found = timings.seconds.find(normal); found != timings.seconds.end()) seconds[file.path] = found->second;
    }
    return shareByTimings(files, *options.shard, seconds);
}

// Each file once, at its first place on the command line. Its path below the folders named is the
// one below the outermost folder that holds it, so that "suite/mesh suite" and "suite suite/mesh"
// split the same way.
Suite suiteOf(const RunOptions& options) {
    Suite suite;
    struct Found {
        SuiteFile file;
        std::string problem;  // or a path with none to play
    };
    std::vector<Found> found;
    std::map<std::string, size_t> byIdentity;  // file, its place in found
    for (const std::string& path : options.paths) {
        std::string problem;
        for (SuiteFile& file : scenarioFiles(path, problem)) {
            const auto [it, fresh] = byIdentity.emplace(identityOf(file.path), found.size());
            if (fresh) {
                suite.storedPictures.emplace_back(file.path, snapshotFolderFor(file.path));
                found.push_back({std::move(file), ""});
            } else if (SuiteFile& first = found[it->second].file; file.fromRoot.size() > first.fromRoot.size()) {
                first.fromRoot = file.fromRoot;
            }
        }
        if (!problem.empty()) found.push_back({{path, ""}, problem});
    }
    std::vector<SuiteFile> all;
    for (const Found& entry : found) {
        if (entry.problem.empty()) all.push_back(entry.file);
    }
    const bool anyFound = !all.empty();
    all = chosen(std::move(all), options, suite.problem);
    // A pattern that matches nothing is a mistyped one, not a green run.
    if (!options.grep.empty() && anyFound && all.empty())
        found.push_back({{"--grep", ""}, "--grep '" + options.grep + "' matches no file's path or name:"});
    suite.files = all.size();
    const std::vector<SuiteFile> share = shareOfRun(all, options, suite.problem);
    std::set<std::string> mine;
    for (const SuiteFile& file : share) mine.insert(file.path);
    for (size_t order = 0; order < found.size(); ++order) {
        const Found& entry = found[order];
        if (!entry.problem.empty()) {
            suite.planned.push_back({entry.file.path, entry.problem, order});
        } else if (mine.contains(entry.file.path)) {
            suite.planned.push_back({entry.file.path, "", order});
        }
    }
    suite.playing = share.size();
    return suite;
}

// The stored pictures are inputs too, in a folder beside each file (of every shard): an output in
// one would replace a picture (--junit x.snapshots/home.png) or mix the run's files into them.
std::string refusedAmongStoredPictures(const RunOptions& options, const std::string& outName, const Suite& suite) {
    for (const auto& [named, output] : {std::pair(outName, options.outputFolder),
                                        std::pair("--junit " + options.junitFile, options.junitFile)}) {
        if (output.empty()) continue;
        for (const auto& [file, pictures] : suite.storedPictures) {
            if (within(output, pictures))
                return named + " is in " + pictures + ", the stored pictures of " + file + "; name another place for it";
        }
    }
    return "";
}

// A run.json of this program's beside a report (a folder an earlier version wrote, without a
// manifest): that report and record are a run's, to be replaced.
bool earlierRecord(const std::string& folder) {
    std::ifstream in(fs::path(folder) / runRecordName, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return in && isAnyRunRecord(text);
}

}  // namespace

std::string refusedOutput(const std::string& named, const std::string& output, const std::vector<std::string>& inputs) {
    const std::string input = inputAt(output, inputs);
    if (input.empty()) return "";
    std::error_code error;
    const char* kind = fs::is_directory(input, error) ? "folder " : "file ";
    if (inputAt(input, {output}).empty())
        return named + " holds the input " + kind + input + "; name a place that holds none of the inputs";
    return named + " is the input " + kind + input + "; name another place for it";
}

bool writeResultFile(FILE* out, const std::string& path, const std::string& content) {
    const auto whole = [&](FILE* file) { return std::fwrite(content.data(), 1, content.size(), file) == content.size(); };
    std::string failure;
    if (writeFileAtomically(path, whole, &failure, Durability::Regenerated)) return true;
    std::fprintf(out, "cannot write %s: %s\n", path.c_str(), failure.c_str());
    return false;
}

std::string prepareOutputs(const RunOptions& options, const std::string& outName, const std::vector<std::string>& ownNames) {
    const std::string& folder = options.outputFolder;
    if (std::string refused = refusedOutput(outName, folder, options.paths); !refused.empty()) return refused;
    if (!options.junitFile.empty()) {
        if (std::string refused = refusedOutput("--junit " + options.junitFile, options.junitFile, options.paths);
            !refused.empty())
            return refused;
        // Written over the report, the record or the manifest, one of them would be lost.
        std::vector<std::string> own = ownNames;
        own.push_back(runManifestName);
        for (const std::string& name : own) {
            const std::string path = (fs::path(folder) / name).string();
            if (within(options.junitFile, path) && within(path, options.junitFile))
                return "--junit " + options.junitFile + " is the run's own " + name + " in " + outName + "; name another place for it";
        }
    }
    std::error_code error;
    if (fs::exists(folder, error) && !fs::is_directory(folder, error)) return outName + ": " + std::strerror(ENOTDIR);
    fs::create_directories(folder, error);
    if (error) return outName + ": " + error.message();
    // A read-only or foreign folder is found now, not after the whole run has played.
    if (const std::string problem = whyNotWritable((fs::path(folder) / runManifestName).string()); !problem.empty())
        return outName + ": " + problem;
    for (const std::string& name : ownNames) {
        const fs::path path = fs::path(folder) / name;
        if (fs::exists(fs::symlink_status(path, error)) && !listedInManifest(folder, name) && !earlierRecord(folder))
            return outName + " holds a " + name + " that no run wrote; the run does not replace it (move it, or name another folder)";
    }
    if (options.junitFile.empty()) return {};
    const std::string problem = whyNotWritable(options.junitFile);
    return problem.empty() ? std::string() : "--junit " + options.junitFile + ": " + problem;
}

ParsedRunArguments parseRunArguments(const std::vector<std::string>& arguments) {
    ParsedRunArguments parsed;
    RunOptions& options = parsed.options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--out" || argument == "--junit") {
            const bool seen = argument == "--out" ? options.outputFolderGiven : !options.junitFile.empty();
            if (seen) return {options, argument + " given twice"};
            if (i + 1 == arguments.size() || arguments[i + 1].empty()) return {options, argument + " needs a value"};
            if (arguments[i + 1][0] == '-')
                return {options, argument + " does not take '" + arguments[i + 1] + "' (a path starting with '-' is written ./" +
                                     arguments[i + 1] + ")"};
            (argument == "--out" ? options.outputFolder : options.junitFile) = arguments[++i];
            options.outputFolderGiven = options.outputFolderGiven || argument == "--out";
        } else if (argument == "--shard") {
            if (options.shard) return {options, "--shard given twice"};
            if (i + 1 == arguments.size()) return {options, "--shard needs a value, K/N or auto"};
            if (arguments[i + 1] == "auto") {
                options.shardFromCi = true;
                options.shard = Shard{};
                ++i;
                continue;
            }
            ParsedShard shard = parseShard(arguments[++i], "--shard");
            if (!shard.problem.empty()) return {options, shard.problem};
            options.shard = shard.shard;
        } else if (argument == "--radio-log") {
            if (options.radioLogGiven) return {options, "--radio-log given twice"};
            const auto mode = i + 1 < arguments.size() ? radioLogModeNamed(arguments[i + 1]) : std::nullopt;
            if (!mode) return {options, "--radio-log needs none, summary or full"};
            options.radioLog = *mode;
            options.radioLogGiven = true;
            ++i;
        } else if (argument == "--radio-log-max") {
            if (options.radioLogMaxGiven) return {options, "--radio-log-max given twice"};
            const std::string needs = "--radio-log-max needs a size: bytes, or a number with K, M, G or T (4G)";
            if (i + 1 == arguments.size()) return {options, needs};
            const std::string& value = arguments[++i];
            const auto size = radioLogSizeNamed(value);
            if (!size) return {options, needs + ", not '" + value + "'"};
            options.radioLogMaxBytes = *size;
            options.radioLogMaxGiven = true;
        } else if (argument == "--jobs" || argument == "-j") {
            if (options.jobsGiven) return {options, "--jobs given twice"};
            const std::string needs = argument + " needs a number of processes (0: one per processor it may use)";
            if (i + 1 == arguments.size()) return {options, needs};
            const std::string& value = arguments[++i];
            const bool digits = !value.empty() && value.size() <= 6 &&
                                std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (!digits) return {options, needs + ", not '" + value + "'"};
            options.jobs = static_cast<unsigned>(std::stoul(value));
            options.jobsGiven = true;
        } else if (argument == "--list") {
            if (options.list) return {options, "--list given twice"};
            options.list = true;
        } else if (argument == "--update") {
            if (options.update) return {options, "--update given twice"};
            options.update = true;
        } else if (const std::optional<std::string> problem = parseRunChoice(arguments, i, options)) {
            if (!problem->empty()) return {options, *problem};
        } else if (argument.empty()) {
            return {options, "--run does not take an empty argument"};
        } else if (argument[0] == '-') {
            return {options, "--run does not take '" + argument + "' (a path starting with '-' is written ./" +
                                 argument + ")"};
        } else {
            options.paths.push_back(argument);
        }
    }
    if (options.paths.empty()) parsed.problem = "--run needs at least one scenario file or folder";
    if (!options.timingsFile.empty() && !options.shard) parsed.problem = "--timings balances shards: it needs --shard";
    return parsed;
}

// Plays the suite's files, serially or in child processes, and prints each scenario's lines, all
// together, as soon as it ends: the reports keep the suite's order, the console shows progress.
// Once interrupted it starts no further file: the records are those of the files played and of the
// ones it was in. Once --max-failures files failed it starts none either; those are not played.
std::vector<ScenarioRecord> playSuite(const Suite& suite, const RunOptions& options, FILE* out) {
    std::vector<std::optional<ScenarioRecord>> records(suite.planned.size());
    size_t failures = 0;
    const auto keepStarting = [&] { return !options.maxFailures || failures < *options.maxFailures; };
    const auto done = [&](size_t index, ScenarioRecord record) {
        record.order = suite.planned[index].order;
        failures += record.passed ? 0 : 1;
        std::fputs(record.console.c_str(), out);
        std::fflush(out);
        records[index] = std::move(record);
    };
    const unsigned jobs = options.jobs == 0 ? usableProcessors() : options.jobs;
    std::set<std::string> folders;
    std::vector<ChildScenario> played;
    std::vector<size_t> playedIndex;
    for (size_t i = 0; i < suite.planned.size() && interruptionAsked() == 0; ++i) {
        const PlannedScenario& planned = suite.planned[i];
        if (!planned.problem.empty()) {
            ScenarioReport report;
            report.file = report.name = planned.file;
            report.failures.push_back(planned.problem);
            done(i, recordOf(report, ""));
            continue;
        }
        const PictureFolder folder = pictureFolder(options, planned.file, folders);
        if (std::error_code error; !fs::exists(folder.path, error)) listInManifest(options.outputFolder, folder.path, true);
        ScenarioRunOptions scenarioOptions{folder.path, options.update, options.program, options.radioLog, options.outputFolder};
        scenarioOptions.watch = options.watch;
        scenarioOptions.folderNote = folder.note;
        scenarioOptions.radioLogMaxBytes = options.radioLogMaxBytes;
        scenarioOptions.retries = options.retries.value_or(0);
        scenarioOptions.timeoutSeconds = options.timeoutSeconds.value_or(0);
        if (jobs == 1) {
            if (!keepStarting()) continue;
            const ScenarioReport report = runScenarioFile(planned.file, scenarioOptions);
            done(i, recordOf(report, scenarioOptions.outputFolder));
        } else {
            played.push_back({planned.file, scenarioOptions});
            playedIndex.push_back(i);
        }
    }
    playInChildren(
        played, jobs, [&](size_t index, ScenarioRecord record) { done(playedIndex[index], std::move(record)); }, keepStarting);
    std::vector<ScenarioRecord> ordered;
    for (size_t i = 0; i < records.size(); ++i) {
        if (!records[i] && interruptionAsked() != 0) continue;  // not started before the interruption
        if (!records[i]) {
            records[i] = notPlayedRecord(suite.planned[i].file, "--max-failures " + std::to_string(*options.maxFailures) +
                                                                    " failed files reached");
            records[i]->order = suite.planned[i].order;
            std::fputs(records[i]->console.c_str(), out);
        }
        ordered.push_back(std::move(*records[i]));
    }
    return ordered;
}

RunStatus listScenarios(const RunOptions& options, FILE* out) {
    const Suite suite = suiteOf(options);
    if (!suite.problem.empty()) {
        std::fprintf(out, "cannot choose the files: %s\n", suite.problem.c_str());
        return outputError;
    }
    bool allThere = true;
    for (const PlannedScenario& planned : suite.planned) {
        if (planned.problem.empty()) {
            std::fprintf(out, "%s\n", planned.file.c_str());
        } else {
            std::fprintf(out, "FAIL %s\n", planned.problem.c_str());
            allThere = false;
        }
    }
    return allThere ? allPassed : someFailed;
}

static std::string fileCount(size_t count) {
    return std::to_string(count) + (count == 1 ? " scenario file" : " scenario files");
}

// "interrupted by SIGINT ...": what the reports hold of an interrupted run.
std::string interruptedLine(int signal, const std::vector<ScenarioRecord>& records, size_t planned) {
    const size_t cut = static_cast<size_t>(std::count_if(records.begin(), records.end(), [](const ScenarioRecord& record) {
        return std::any_of(record.failures.begin(), record.failures.end(),
                           [](const std::string& failure) { return failure.find(interruptedAtWords) != std::string::npos; });
    }));
    return std::string("interrupted by ") + (signal == SIGINT ? "SIGINT (Ctrl-C)" : "SIGTERM") + ": the reports tell of " +
           fileCount(records.size() - cut) + " played through and " + std::to_string(cut) +
           " stopped part way (a radio log up to then is " + partialRadioLogName + "); " +
           std::to_string(planned - records.size()) + " not started\n";
}

RunStatus runScenarios(const RunOptions& options, FILE* out) {
    if (options.list) return listScenarios(options, out);
    const time_t began = std::time(nullptr);
    const std::string outName = (options.outputFolderGiven ? "--out " : "the output folder ") + options.outputFolder;
    const Suite suite = suiteOf(options);
    std::string problem = refusedAmongStoredPictures(options, outName, suite);
    if (problem.empty()) problem = prepareOutputs(options, outName);
    if (!problem.empty()) {
        std::fprintf(out, "cannot write the results: %s\n", problem.c_str());
        return outputError;
    }
    const std::string reportPath = (fs::path(options.outputFolder) / "report.html").string();
    const std::string recordPath = (fs::path(options.outputFolder) / runRecordName).string();
    // The folder shows this run only: temporary files that a killed run left go, then what the
    // earlier run listed (its report and record also when an earlier version wrote no list), its
    // folders now empty too; anything else stays.
    std::error_code ignored;
    removeAbandonedTemporaries(options.outputFolder, began);
    fs::remove(reportPath, ignored);
    fs::remove(recordPath, ignored);
    const EarlierRun earlier = removeEarlierRun(options.outputFolder);
    std::fputs(leftAloneNote(options.outputFolder, earlier).c_str(), out);
    listInManifest(options.outputFolder, reportPath);
    listInManifest(options.outputFolder, recordPath);
    if (!options.junitFile.empty()) {
        fs::remove(options.junitFile, ignored);
        listInManifest(options.outputFolder, options.junitFile);  // when it is in the folder
    }
    if (!suite.problem.empty()) {
        std::fprintf(out, "cannot choose the files: %s\n", suite.problem.c_str());
        return outputError;
    }
    if (!options.lastFailedFolder.empty() && suite.files == 0)
        std::fprintf(out, "--last-failed: none of the files named failed in %s\n", options.lastFailedFolder.c_str());
    for (const PlannedScenario& planned : suite.planned) {
        if (planned.problem.empty()) removeAbandonedTemporaries(snapshotFolderFor(planned.file), began);
    }
    if (options.shard) {
        const Shard& shard = *options.shard;
        std::fprintf(out, "shard %u of %u (%s): ", shard.index, shard.total, shard.source.c_str());
        if (suite.playing == 0) {
            std::fprintf(out, "no scenario file falls to this shard\n");
        } else {
            std::fprintf(out, "%zu of %zu scenario files\n", suite.playing, suite.files);
        }
    }
    const std::vector<ScenarioRecord> records = playSuite(suite, options, out);
    const size_t failed = failedCount(records);
    if (const int signal = interruptionAsked()) std::fputs(interruptedLine(signal, records, suite.planned.size()).c_str(), out);
    std::fputs(summaryLines(records).c_str(), out);
    if (options.durations) std::fputs(slowestFiles(records, *options.durations).c_str(), out);
    reportToGithub(records, options.githubActions, options.stepSummaryFile, out);
    bool written = writeResultFile(out, reportPath, htmlReport(records, options.outputFolder));
    if (written) std::fprintf(out, "report: %s\n", reportPath.c_str());
    if (!options.junitFile.empty()) written = writeResultFile(out, options.junitFile, junitReport(records)) && written;
    written = writeResultFile(out, recordPath, runRecordJson(records, options.shard)) && written;
    const bool logsWritten =
        std::none_of(records.begin(), records.end(), [](const ScenarioRecord& record) { return record.outputFailed; });
    if (!written || !logsWritten) return outputError;
    return failed == 0 ? allPassed : someFailed;
}

}  // namespace runner
