#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mesh/RadioLog.h"
#include "mesh/TimelinePicture.h"
#include "runner/Shard.h"

// What a run keeps of each scenario once it is played: its verdict, its console lines and the data
// its part of the reports is drawn from (never the drawn part itself, so a report made again from
// records escapes every text as the first did). A child process of --jobs hands it to the run that
// started it, and every output folder holds its run's records (run.json), from which --merge makes
// one report of several runs. Pictures are named by their file in the scenario's folder.
namespace runner {

struct RecordedStep {
    int line = 0;
    std::string label;
    std::string status;  // "passed", "failed", "not run"
    std::string message;
};

struct RecordedSnapshot {
    std::string name;
    std::string node;    // whose screen, in a mesh file
    std::string status;  // "matches", "differs", ...
    bool failed = false;
    uint64_t pixels = 0;  // that differ
    std::string expected;  // picture files, "" when there is none
    std::string actual;
    std::string diff;
};

struct RecordedCapture {
    std::string name;
    uint64_t frames = 0;
    uint64_t lengthMs = 0;
    std::string picture;
};

// Each node's share of air time per hour, where the mesh counts a duty cycle.
struct RecordedAirtime {
    uint64_t limitPpm = 0;
    bool enforced = false;
    std::vector<std::vector<uint64_t>> ppmByHour;  // [node][hour]
};

// A mesh file's radio: its timeline's picture, the sends it dropped and its air time.
struct RecordedMesh {
    mesh::TimelinePicture timeline;
    mesh::DropCounts dropped;
    std::optional<RecordedAirtime> airtime;
};

struct ScenarioRecord {
    std::string file;  // as named on the command line or found in a folder
    bool passed = false;
    std::vector<std::string> failures;
    double seconds = 0;
    bool outputFailed = false;  // a file of its own (its radio log) could not be written
    std::string folder;        // its pictures below the output folder; "" when nothing was played
    std::string pictureFolder;  // that folder as its messages name it ("results/a-2"), for --merge to rename
    std::string radioLogLink;  // as its section links the radio log, "" when none
    std::string radioLogContents;  // what the radio log holds, in the report's words ("every line")
    std::string folderNote;    // why its pictures' folder has another name than the file, "" when none
    size_t order = 0;          // its place in a run of the whole suite (unsharded), for --merge
    bool notPlayed = false;    // --max-failures stopped the run before it (passed is false, but it did not fail)
    std::string flaky;         // it passed on a retry: which try, and what the first one said
    std::string console;       // its block of console lines
    std::string name;          // its title in the report
    uint64_t simulatedMs = 0;
    std::string failureFrame;  // the frame a failed step ended on, "" when none
    std::vector<RecordedStep> steps;
    std::vector<RecordedSnapshot> snapshots;
    std::vector<RecordedCapture> captures;
    std::optional<RecordedMesh> mesh;
};

inline constexpr char runRecordName[] = "run.json";

// shard: the share of the suite the run played (--shard), so that --merge can tell a missing one.
std::string runRecordJson(const std::vector<ScenarioRecord>& records, const std::optional<Shard>& shard = std::nullopt);

struct ReadRunRecord {
    std::vector<ScenarioRecord> records;
    std::string problem;  // why the text is not a run's record, empty when it is
    std::optional<Shard> shard;  // the share of the suite the run played, when it played a shard
};
ReadRunRecord parseRunRecord(const std::string& text);
// Whether the text is a run's record of this program or of an earlier version of it, which
// wrote version 1 (each scenario's section as HTML): that folder's report and record are a run's.
bool isAnyRunRecord(const std::string& text);

}  // namespace runner
