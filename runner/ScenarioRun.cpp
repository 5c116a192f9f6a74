#include "runner/ScenarioRun.h"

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

// A wall time limit: the file's own timeout:, else --timeout's; none when both are unset.
std::string formatSeconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

void play(const std::string& file, const scenario::Scenario& compiled, const ScenarioRunOptions& options,
          ScenarioReport& report) {
    using Clock = std::chrono::steady_clock;
    const double limit = compiled.wallTimeoutMs != 0 ? compiled.wallTimeoutMs / 1000.0 : options.timeoutSeconds;
    const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limit));
    const auto over = [&] { return limit > 0 && Clock::now() >= deadline; };
    // The folder shows this run only, also when the run is interrupted before it writes its own.
    removeRunPictures(options.outputFolder);
    std::error_code ignored;
    fs::remove(radioLogPath(options.outputFolder), ignored);
    SnapshotStore store(snapshotFolderFor(file), options.outputFolder, options.update,
                        acceptCommand(options.program, file));
    scenario::Player player(compiled, store);
    RadioLogFile radioLog(options.outputFolder, options.radioLog);
    if (scenario::MeshPlay* mesh = player.mesh()) radioLog.attach(*mesh);
    if (limit > 0) player.interruptWhen(over);
    size_t started = 0;
    bool stoppedBetweenSteps = false;
    while (!player.finished()) {
        if (over()) {
            stoppedBetweenSteps = true;
            break;
        }
        player.playNext();
        ++started;
    }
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
    for (const scenario::Failure& failure : result.failures) {
        report.failures.push_back(file + ":" + std::to_string(failure.where.line) + ": " + failure.message);
    }
    // Stopped before a step, or in a wait that the limit interrupted.
    const bool interruptedInStep = started > 0 && result.steps[started - 1].status == scenario::StepOutcome::Status::Failed &&
                                   result.steps[started - 1].message.starts_with("interrupted after") && over();
    if (stoppedBetweenSteps || interruptedInStep) {
        const scenario::Step& at = compiled.steps[stoppedBetweenSteps ? std::min(started, compiled.steps.size() - 1) : started - 1];
        report.failures.push_back(file + ":" + std::to_string(at.where.line) + ": over its time limit of " +
                                  formatSeconds(limit) + " (wall time" +
                                  (compiled.wallTimeoutMs != 0 ? ", its timeout:" : ", --timeout") + ") at step " +
                                  at.label);
    }
    report.snapshots = store.records();
    report.captures = store.captures();
    report.written = store.written();
    report.simulatedMs = result.simulatedMs;
    report.mesh = result.mesh;
    if (scenario::MeshPlay* mesh = player.mesh()) {
        if (const std::string problem = radioLog.finish(*mesh); !problem.empty()) {
            report.failures.push_back(file + ":1: " + problem);
            report.outputFailed = true;
        } else if (options.radioLog != RadioLogMode::None) {
            report.radioLogLink = fs::path(options.outputFolder).filename().string() + "/" + radioLogName;
        }
    }
    report.passed = report.failures.empty();
}

}  // namespace

LoadedScenario loadScenarioFile(const std::string& file) {
    LoadedScenario loaded;
    std::string problem;
    if (!readScenario(file, loaded.text, problem)) {
        loaded.failures.push_back(fileError(file, problem));
    } else if (const ParsedYaml parsed = parseYaml(loaded.text); parsed.error) {
        loaded.failures.push_back(scenario::formatDiagnostic(file, *parsed.error));
    } else {
        scenario::Compiled compiled = scenario::compile(parsed.root, fs::path(file).stem().string());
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
        report.failures = loaded.failures;
        return report;
    };
    ScenarioReport report = fresh();
    if (report.failures.empty()) {
        play(file, loaded.scenario, options, report);
        const unsigned tries = options.retries + 1;
        const std::string first = report.passed ? "" : report.failures.front();
        for (unsigned attempt = 2; !report.passed && attempt <= tries; ++attempt) {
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
