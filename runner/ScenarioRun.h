#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runner/RadioLogFile.h"
#include "runner/SnapshotStore.h"
#include "scenario/play/MeshOutcome.h"
#include "scenario/Scenario.h"

// One scenario file from disk to outcome: read, parse, compile, play, with its snapshots.
namespace runner {

struct StepLine {
    int line = 0;
    std::string label;
    std::string status;  // "passed", "failed", "not run"
    std::string message;
};

struct ScenarioReport {
    std::string file;  // as named on the command line or found in a folder
    std::string name;
    bool passed = false;
    std::vector<std::string> failures;  // "file:line: message" (or file:line:column for file errors)
    std::vector<StepLine> steps;
    std::vector<SnapshotRecord> snapshots;
    std::vector<CaptureRecord> captures;
    std::vector<std::string> written;  // stored pictures written by --update
    std::string failureFrame;          // the frame when a step other than a snapshot failed, in the output folder
    uint64_t simulatedMs = 0;
    std::optional<scenario::MeshOutcome> mesh;  // a mesh file's nodes and radio log (its newest part, when long)
    std::string radioLogLink;                   // the radio log file relative to the report, when written
    bool outputFailed = false;  // its radio log could not be written (named among the failures)
    double seconds = 0;  // wall time, for CI systems
    std::string flaky;   // passed on a retry: "passed on try 2 of 3; try 1: <its first failure>"
};

struct ScenarioRunOptions {
    std::string outputFolder;  // this scenario's own folder for pictures
    bool update = false;
    std::string program = "varnel-simulator";  // as invoked, for the commands that hints name
    RadioLogMode radioLog = RadioLogMode::Full;
    unsigned retries = 0;       // a failed play is played again up to this often
    double timeoutSeconds = 0;  // wall time of one play, 0: none (a timeout: in the file wins)
};

// With retries, a file that fails when played is played again until it passes or has had them all;
// compile errors are not retried. Over its time limit, a play stops and fails at the step it was at.
ScenarioReport runScenarioFile(const std::string& file, const ScenarioRunOptions& options);

// The file read, parsed and compiled, as the run does it; failures holds its "file:line:column:
// message" lines when it cannot be played. The text is the file as read, for a reader that goes
// on writing it (live reload's session).
struct LoadedScenario {
    scenario::Scenario scenario;
    std::vector<std::string> failures;
    std::string text;
};
LoadedScenario loadScenarioFile(const std::string& file);

}  // namespace runner
