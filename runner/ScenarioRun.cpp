#include "runner/ScenarioRun.h"

#include "image/PendingFiles.h"
#include "runner/MeshReport.h"
#include "runner/RadioLogFile.h"
#include "runner/YamlDocument.h"
#include "scenario/read/Compiler.h"
#include "scenario/play/MeshPlay.h"
#include "scenario/play/Player.h"
#include "scenario/Utf16Text.h"

#include <algorithm>
#include <chrono>
#include <variant>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace runner {

namespace {

namespace fs = std::filesystem;

const char* statusWord(scenario::StepOutcome::Status status) {
    switch (status) {
    case scenario::StepOutcome::Status::Passed: return "passed";
    case scenario::StepOutcome::Status::Failed: return "failed";
    case scenario::StepOutcome::Status::NotRun: return "not run";
    }
    return "?";
}

std::string fileError(const std::string& file, const std::string& message) { return file + ":1:1: " + message; }

// The file's text, or a message why there is none to play.
bool readScenario(const std::string& file, std::string& text, std::string& problem) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
        problem = fs::exists(file, error) ? "not a file" : "no such file";
        return false;
    }
    const auto size = fs::file_size(file, error);
    if (error) {
        problem = "cannot read: " + error.message();
        return false;
    }
    if (size > scenario::limits::maxFileBytes) {
        problem = "the file has " + std::to_string(size) + " bytes; the limit is " +
                  std::to_string(scenario::limits::maxFileBytes);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = std::string("cannot read: ") + std::strerror(errno);
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        problem = "cannot read the whole file";
        return false;
    }
    scenario::DecodedText decoded = scenario::utf8FromUtf16(text);
    if (!decoded.problem.empty()) {
        problem = decoded.problem;
        return false;
    }
    text = std::move(decoded.text);
    return true;
}

// "file:line: interrupted at t = 12.345 s, step 3 of 7": the step it was in, or the next one when
// the interruption came between two.
std::string interruption(const std::string& file, const scenario::Scenario& compiled, const scenario::PlayResult& result) {
    size_t step = 0;
    while (step < result.steps.size() && result.steps[step].status == scenario::StepOutcome::Status::Passed) ++step;
    const int line = step < compiled.steps.size() ? compiled.steps[step].where.line : 1;
    char when[96];
    std::snprintf(when, sizeof when, "%.3f s, step %zu of %zu", static_cast<double>(result.simulatedMs) / 1000,
                  std::min(step + 1, compiled.steps.size()), compiled.steps.size());
    return file + ":" + std::to_string(line) + interruptedAtWords + when;
}

// A wall time limit in the words of a failure: "60 s".
std::string formatSeconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

void play(const std::string& file, const scenario::Scenario& compiled, const ScenarioRunOptions& options,
          ScenarioReport& report) {
    using Clock = std::chrono::steady_clock;
    // A wall time limit: the file's own timeout:, else --timeout's; none when both are unset.
    const double limit = compiled.wallTimeoutMs != 0 ? compiled.wallTimeoutMs / 1000.0 : options.timeoutSeconds;
    const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limit));
    const auto over = [&] { return limit > 0 && Clock::now() >= deadline; };
    SnapshotStore store(snapshotFolderFor(file), options.outputFolder, options.update,
                        acceptCommand(options.program, file), options.runFolder);
    scenario::Player player(compiled, store);
    RadioLogFile radioLog(options.outputFolder, options.radioLog, options.runFolder, options.radioLogMaxBytes);
    if (scenario::MeshPlay* mesh = player.mesh()) radioLog.attach(*mesh);
    // Ctrl-C ends the step under way (a wait between its ticks), and the run keeps what it has; so
    // does the time limit.
    player.interruptWhen([&] { return interruptionAsked() != 0 || over(); });
    const bool watched = options.watch && !player.mesh();
    if (watched) options.watch(player.simulator(), true);
    size_t started = 0;
    bool stoppedBetweenSteps = false;
    while (!player.finished() && interruptionAsked() == 0) {
        if (over()) {
            stoppedBetweenSteps = true;
            break;
        }
        player.playNext();
        ++started;
        if (watched) options.watch(player.simulator(), false);
    }
    report.interrupted = interruptionAsked() != 0;
    const scenario::PlayResult& result = player.result();
    // The frame a failure ended the run on; its name has a "+", which no snapshot name has.
    if (const auto& failed = result.failedFrame) {
        const std::string picture =
            store.keepFrame("line-" + std::to_string(failed->where.line) + "+failed", failed->frame.data());
        if (!picture.empty()) report.failureFrame = picture;
    }
    for (size_t i = 0; i < compiled.steps.size(); ++i) {
        const scenario::Step& step = compiled.steps[i];
        const scenario::StepOutcome& outcome = result.steps[i];
        report.steps.push_back({step.where.line, step.label, statusWord(outcome.status), outcome.message});
    }
    if (report.interrupted) report.failures.push_back(interruption(file, compiled, result));
    for (const scenario::Failure& failure : result.failures) {
        report.failures.push_back(file + ":" + std::to_string(failure.where.line) + ": " + failure.message);
    }
    // Stopped before a step, or in a wait that the limit interrupted.
    const bool interruptedInStep = started > 0 && result.steps[started - 1].status == scenario::StepOutcome::Status::Failed &&
                                   result.steps[started - 1].message.starts_with("interrupted after") && over();
    if (stoppedBetweenSteps || interruptedInStep) {
        const scenario::Step& at = compiled.steps[stoppedBetweenSteps ? std::min(started, compiled.steps.size() - 1) : started - 1];
        const std::string where = file + ":" + std::to_string(at.where.line) + ": ";
        const std::string overLimit = where + "over its time limit of " + formatSeconds(limit) + " (wall time" +
                                      (compiled.wallTimeoutMs != 0 ? ", its timeout:" : ", --timeout") + ") at step " +
                                      at.label;
        // The limit's words take the place of the wait's "interrupted after ...", a simulated time that
        // differs on every run: the first failure is what JUnit and GitHub's annotations show.
        const auto waitCut = std::find(report.failures.begin(), report.failures.end(),
                                       where + (interruptedInStep ? result.steps[started - 1].message : ""));
        if (interruptedInStep && waitCut != report.failures.end()) *waitCut = overLimit;
        else report.failures.push_back(overLimit);
    }
    report.snapshots = store.records();
    report.captures = store.captures();
    report.written = store.written();
    report.simulatedMs = result.simulatedMs;
    report.mesh = result.mesh;
    if (scenario::MeshPlay* mesh = player.mesh()) {
        if (const std::string problem = radioLog.finish(*mesh, report.interrupted); !problem.empty()) {
            report.failures.push_back(file + ":1: " + problem);
            report.outputFailed = true;
        } else if (options.radioLog != RadioLogMode::None) {
            report.radioLogLink = fs::path(options.outputFolder).filename().string() + "/" +
                                  fs::path(radioLog.path()).filename().string();
            report.radioLogContents = radioLog.contents();
        }
    }
    report.passed = report.failures.empty();
}

ReadDocument parsedDocument(std::string text, const std::string& file) {
    ReadDocument read;
    read.text = std::move(text);
    ParsedYaml parsed = parseYaml(read.text);
    if (parsed.error) read.failure = scenario::formatDiagnostic(file, *parsed.error);
    else read.root = std::move(parsed.root);
    return read;
}

}  // namespace

ReadDocument readScenarioDocument(const std::string& file) {
    std::string text, problem;
    if (!readScenario(file, text, problem)) return {{}, {}, fileError(file, problem)};
    return parsedDocument(std::move(text), file);
}

ReadDocument readScenarioText(std::string text, const std::string& name) {
    if (text.size() > scenario::limits::maxFileBytes) {
        return {{}, {}, fileError(name, "the text has " + std::to_string(text.size()) + " bytes; the limit is " +
                                            std::to_string(scenario::limits::maxFileBytes))};
    }
    return parsedDocument(std::move(text), name);
}

LoadedScenario loadScenarioFile(const std::string& file) {
    LoadedScenario loaded;
    ReadDocument read = readScenarioDocument(file);
    loaded.text = std::move(read.text);
    if (!read.failure.empty()) {
        loaded.failures.push_back(std::move(read.failure));
    } else {
        scenario::Compiled compiled = scenario::compile(read.root, fs::path(file).stem().string());
        for (const scenario::Diagnostic& error : compiled.errors) {
            loaded.failures.push_back(scenario::formatDiagnostic(file, error));
        }
        loaded.scenario = std::move(compiled.scenario);
    }
    return loaded;
}

ScenarioReport runScenarioFile(const std::string& file, const ScenarioRunOptions& options) {
    const auto began = std::chrono::steady_clock::now();
    const LoadedScenario loaded = loadScenarioFile(file);
    const auto fresh = [&] {
        ScenarioReport report;
        report.file = file;
        report.name = loaded.scenario.name.empty() ? fs::path(file).stem().string() : loaded.scenario.name;
        report.folderNote = options.folderNote;
        report.failures = loaded.failures;
        return report;
    };
    ScenarioReport report = fresh();
    if (report.failures.empty()) {
        play(file, loaded.scenario, options, report);
        const unsigned tries = options.retries + 1;
        const std::string first = report.passed ? "" : report.failures.front();
        for (unsigned attempt = 2; !report.passed && !report.interrupted && attempt <= tries; ++attempt) {
            report = fresh();
            play(file, loaded.scenario, options, report);
            if (report.passed)
                report.flaky = "passed on try " + std::to_string(attempt) + " of " + std::to_string(tries) + "; try 1: " + first;
        }
    }
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return report;
}

}  // namespace runner
