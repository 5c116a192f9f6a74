#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runner/RadioLogFile.h"
#include "runner/Shard.h"

class Simulator;

// The --run mode: scenario files and folders in, one line per scenario, reports in the output folder.
namespace runner {

struct RunOptions {
    std::vector<std::string> paths;
    std::string outputFolder = "build/scenario-results";
    bool outputFolderGiven = false;  // --out named it; the default folder is made with its parents
    bool update = false;
    std::string junitFile;  // empty: no JUnit XML
    std::string program = "varnel-simulator";  // as invoked, named in the hints
    std::optional<Shard> shard;  // play only this share of the files
    bool shardFromCi = false;    // --shard auto: the share is the CI system's variables' (see automaticShard)
    bool list = false;           // name the files this run would play, play none
    unsigned jobs = 1;           // scenario files played at once, each in a process of its own; 0: one per processor it may use (Processors.h)
    bool jobsGiven = false;
    RadioLogMode radioLog = RadioLogMode::Full;
    bool radioLogGiven = false;
    uint64_t radioLogMaxBytes = defaultRadioLogMaxBytes;
    bool radioLogMaxGiven = false;
    // Shown every lone device of the run (ScenarioRunOptions::watch); it plays the files one by one.
    std::function<void(Simulator&, bool starting)> watch = {};
    // What CI users expect of a test runner (runner/RunChoices):
    std::string timingsFile;       // --timings: an earlier run.json whose times balance the shards
    std::optional<unsigned> retries;      // --retries: a failed file is played again up to this often
    std::string lastFailedFolder;  // --last-failed: only the files that failed in that output folder
    std::optional<unsigned> maxFailures;  // --max-failures, -x (1): no file is started after that many failed
    std::string grep;              // --grep: only files whose path or name matches (ECMAScript regex)
    std::optional<double> timeoutSeconds;  // --timeout: each file's wall time limit
    std::optional<unsigned> durations;     // --durations: the slowest files in the summary
    bool githubActions = false;    // GITHUB_ACTIONS=true: failures as annotations too
    std::string stepSummaryFile;   // $GITHUB_STEP_SUMMARY, appended to
};

struct ParsedRunArguments {
    RunOptions options;
    std::string problem;  // a usage error, empty when the arguments are fine
};

// The arguments after --run: PATH... [--out DIR] [--update] [--junit FILE] [--shard K/N|auto] [--list]
// [--jobs N] [--radio-log none|summary|full] [--radio-log-max SIZE], options anywhere.
ParsedRunArguments parseRunArguments(const std::vector<std::string>& arguments);

// Makes the output folder with its parents and checks that it and the JUnit file can be written, that
// neither is nor holds one of the inputs, and that the files of the folder that the run replaces
// (ownNames, when there) are a run's: "" when all is fine, otherwise the reason, naming the folder as
// outName ("--out DIR") and giving the system's words.
std::string prepareOutputs(const RunOptions& options, const std::string& outName,
                           const std::vector<std::string>& ownNames = {"report.html", "run.json"});

// Why output, named so on the console (named), may not be written: it is, or holds, one of the
// inputs; "" when it may.
std::string refusedOutput(const std::string& named, const std::string& output, const std::vector<std::string>& inputs);

// Writes a report or record atomically; false, with a line naming the file and the system's reason
// on out, when it cannot.
bool writeResultFile(FILE* out, const std::string& path, const std::string& content);

// How a run ends. An output error wins over failed scenarios: a run whose results are not all on
// disk cannot be trusted to say which passed.
enum RunStatus : int {
    allPassed = 0,
    someFailed = 1,
    outputError = 2,  // an unusable --out or --junit, or a report, JUnit file or radio log not written
};

// Plays every scenario (of the shard) and writes the reports and the run's record (run.json); with
// jobs other than 1 several at once, with the same lines, reports and status as one at a time. It first removes what an earlier run
// left of the files this one writes, so that an interrupted run never leaves two runs' files side
// by side. Lines go to out, file problems too, each with the system's reason. With list, names the
// files instead, one a line, and writes nothing: someFailed when a path has none to play.
RunStatus runScenarios(const RunOptions& options, FILE* out);

}  // namespace runner
