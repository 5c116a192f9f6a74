#include "runner/RunCommand.h"

#include "image/AtomicFile.h"
#include "runner/ParallelRun.h"
#include "runner/GithubActions.h"
#include "runner/Processors.h"
#include "runner/Reports.h"
#include "runner/RunChoices.h"
#include "runner/ScenarioRun.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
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

// Each scenario's pictures get a folder of their own, named after the file and unique in this run.
std::string pictureFolder(const RunOptions& options, const std::string& file, std::set<std::string>& taken) {
    const std::string stem = fs::path(file).stem().string();
    std::string name = stem.empty() ? "scenario" : stem;
    for (int n = 2; !taken.insert(name).second; ++n) name = stem + "-" + std::to_string(n);
    return (fs::path(options.outputFolder) / name).string();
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
};

// --last-failed and --grep: the files that stay.
std::vector<SuiteFile> chosen(std::vector<SuiteFile> files, const RunOptions& options, std::string& problem) {
    if (!options.lastFailedFolder.empty()) {
        const FailedFiles failed = failedIn(options.lastFailedFolder);
        problem = failed.problem.empty() ? "" : "--last-failed: " + failed.problem;
        std::set<std::string> identities;
        for (const std::string& file : failed.files) identities.insert(identityOf(file));
        std::erase_if(files, [&](const SuiteFile& file) { return !identities.contains(identityOf(file.path)); });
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

}  // namespace

bool writeResultFile(FILE* out, const std::string& path, const std::string& content) {
    const auto whole = [&](FILE* file) { return std::fwrite(content.data(), 1, content.size(), file) == content.size(); };
    std::string failure;
    if (writeFileAtomically(path, whole, &failure, Durability::Regenerated)) return true;
    std::fprintf(out, "cannot write %s: %s\n", path.c_str(), failure.c_str());
    return false;
}

std::string prepareOutputs(const RunOptions& options) {
    const std::string& folder = options.outputFolder;
    struct stat existing {};
    if (stat(folder.c_str(), &existing) == 0) {
        if (!S_ISDIR(existing.st_mode)) return "--out " + folder + ": " + std::strerror(ENOTDIR);
    } else if (!options.outputFolderGiven) {
        std::error_code error;
        fs::create_directories(folder, error);
        if (error) return "the output folder " + folder + ": " + error.message();
    } else if (mkdir(folder.c_str(), 0777) != 0) {
        // Only the folder itself is made: a mistyped parent is named, not created.
        return "--out " + folder + ": " + std::strerror(errno);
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
        } else if (argument == "--jobs" || argument == "-j") {
            if (options.jobsGiven) return {options, "--jobs given twice"};
            const std::string needs = argument + " needs a number of processes (0: one per core)";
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
// Once --max-failures files failed, no further file is started; those left are not played.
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
    for (size_t i = 0; i < suite.planned.size(); ++i) {
        const PlannedScenario& planned = suite.planned[i];
        if (!planned.problem.empty()) {
            ScenarioReport report;
            report.file = report.name = planned.file;
            report.failures.push_back(planned.problem);
            done(i, recordOf(report, ""));
            continue;
        }
        const ScenarioRunOptions scenarioOptions{pictureFolder(options, planned.file, folders), options.update,
                                                 options.program,         options.radioLog,
                                                 options.retries.value_or(0), options.timeoutSeconds.value_or(0)};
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

RunStatus runScenarios(const RunOptions& options, FILE* out) {
    if (options.list) return listScenarios(options, out);
    if (const std::string problem = prepareOutputs(options); !problem.empty()) {
        std::fprintf(out, "cannot write the results: %s\n", problem.c_str());
        return outputError;
    }
    const std::string reportPath = (fs::path(options.outputFolder) / "report.html").string();
    const std::string recordPath = (fs::path(options.outputFolder) / runRecordName).string();
    std::error_code ignored;
    fs::remove(reportPath, ignored);
    fs::remove(recordPath, ignored);
    if (!options.junitFile.empty()) fs::remove(options.junitFile, ignored);
    const Suite suite = suiteOf(options);
    if (!suite.problem.empty()) {
        std::fprintf(out, "cannot choose the files: %s\n", suite.problem.c_str());
        return outputError;
    }
    if (!options.lastFailedFolder.empty() && suite.files == 0)
        std::fprintf(out, "--last-failed: no file failed in %s\n", options.lastFailedFolder.c_str());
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
    std::fputs(summaryLines(records).c_str(), out);
    if (options.durations) std::fputs(slowestFiles(records, *options.durations).c_str(), out);
    reportToGithub(records, options.githubActions, options.stepSummaryFile, out);
    bool written = writeResultFile(out, reportPath, htmlReport(records));
    if (written) std::fprintf(out, "report: %s\n", reportPath.c_str());
    if (!options.junitFile.empty()) written = writeResultFile(out, options.junitFile, junitReport(records)) && written;
    written = writeResultFile(out, recordPath, runRecordJson(records, options.shard)) && written;
    const bool logsWritten =
        std::none_of(records.begin(), records.end(), [](const ScenarioRecord& record) { return record.outputFailed; });
    if (!written || !logsWritten) return outputError;
    return failed == 0 ? allPassed : someFailed;
}

}  // namespace runner
