#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "runner/Shard.h"

// What a run keeps of each scenario once it is played: its verdict, its console lines and its part
// of the reports. A child process of --jobs hands it to the run that started it, and every output
// folder holds its run's records (run.json), from which --merge makes one report of several runs.
namespace runner {

struct ScenarioRecord {
    std::string file;  // as named on the command line or found in a folder
    bool passed = false;
    std::vector<std::string> failures;
    double seconds = 0;
    bool outputFailed = false;  // a file of its own (its radio log) could not be written
    std::string folder;        // its pictures below the output folder; "" when nothing was played
    std::string pictureFolder;  // that folder as its messages name it ("results/a-2"), for --merge to rename
    std::string radioLogLink;  // as its section links the radio log, "" when none
    size_t order = 0;          // its place in a run of the whole suite (unsharded), for --merge
    bool notPlayed = false;    // --max-failures stopped the run before it (passed is false, but it did not fail)
    std::string flaky;         // it passed on a retry: which try, and what the first one said
    std::string console;       // its block of console lines
    std::string section;       // its part of report.html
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

}  // namespace runner
