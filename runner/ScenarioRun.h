#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runner/RadioLogFile.h"
#include "runner/RunRecord.h"
#include "runner/SnapshotStore.h"
#include "scenario/play/MeshOutcome.h"
#include "scenario/Scenario.h"

// One scenario file from disk to outcome: read, parse, compile, play, with its snapshots.
namespace runner {

struct ScenarioReport {
    std::string file;  // as named on the command line or found in a folder
    std::string name;
    bool passed = false;
    std::vector<std::string> failures;  // "file:line: message" (or file:line:column for file errors)
    std::vector<RecordedStep> steps;
    std::vector<SnapshotRecord> snapshots;
    std::vector<CaptureRecord> captures;
    std::vector<std::string> written;  // stored pictures written by --update
    std::string failureFrame;          // the frame when a step other than a snapshot failed, in the output folder
    uint64_t simulatedMs = 0;
    std::optional<scenario::MeshOutcome> mesh;  // a mesh file's nodes and radio log (its newest part, when long)
    std::string radioLogLink;                   // the radio log file relative to the report, when written
    std::string radioLogContents;               // what it holds, in the report's words ("every line")
    bool interrupted = false;                   // Ctrl-C or SIGTERM stopped it (named among the failures)
    std::string folderNote;                     // why its pictures' folder has another name than the file
    bool outputFailed = false;  // its radio log could not be written (named among the failures)
    double seconds = 0;  // wall time, for CI systems
    std::string flaky;   // passed on a retry: "passed on try 2 of 3; try 1: <its first failure>"
};

struct ScenarioRunOptions {
    std::string outputFolder;  // this scenario's own folder for pictures
    bool update = false;
    std::string program = "varnel-simulator";  // as invoked, for the commands that hints name
    RadioLogMode radioLog = RadioLogMode::Full;
    std::string runFolder{};  // whose manifest lists the files it writes; "" lists none
    std::string folderNote{};  // why outputFolder is not named after the file, "" when it is
    uint64_t radioLogMaxBytes = defaultRadioLogMaxBytes;
    // Shown a lone device before the first step (starting) and after each one (--coverage).
    std::function<void(Simulator&, bool starting)> watch = {};
    unsigned retries = 0;       // a failed play is played again up to this often
    double timeoutSeconds = 0;  // wall time of one play, 0: none (a timeout: in the file wins)
};

// How a scenario's failure line names an interruption: "file:line: interrupted at t = 1.250 s, step 2 of 5".
inline constexpr char interruptedAtWords[] = ": interrupted at t = ";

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

// A scenario file's document as the run reads it (the size limit, the UTF-16 rule, the YAML text
// check), before it is compiled; failure is its "file:line:column: message" line when there is none.
// Every front end that reads a scenario file reads it through here.
struct ReadDocument {
    scenario::Node root;
    std::string text;
    std::string failure;
};
ReadDocument readScenarioDocument(const std::string& file);
// The same for the text of a file given in its place, named `name` in the failure.
ReadDocument readScenarioText(std::string text, const std::string& name);

}  // namespace runner
