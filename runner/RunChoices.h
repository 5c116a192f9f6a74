#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runner/RunCommand.h"
#include "runner/RunRecord.h"

// The choices CI users expect of a test runner, beside the shard: --timings, --retries,
// --last-failed, --max-failures (-x), --grep, --timeout and --durations.
namespace runner {

// Takes the option at arguments[i] (and its value, moving i on) when it is one of these: nullopt
// when it is not, "" when taken, else the usage error.
std::optional<std::string> parseRunChoice(const std::vector<std::string>& arguments, size_t& i, RunOptions& options);

// "60s", "1.5min", "500ms", "1h" (the units of a file's durations) or a bare number of seconds;
// nullopt for anything else, 0 or more than a week.
std::optional<double> wallSeconds(const std::string& text);

// The seconds each file took in the run whose run.json is at path (or in the folder path), by the
// file as that run named it; or the reason there are none.
struct Timings {
    std::map<std::string, double> seconds;
    std::string problem;
};
Timings readTimings(const std::string& path);

// The files that did not pass in the output folder's run.json, or the reason it cannot say.
struct FailedFiles {
    std::vector<std::string> files;
    std::string problem;
};
FailedFiles failedIn(const std::string& outputFolder);

// Whether the file (by its path, or the name: it gives) matches --grep's pattern.
bool matchesGrep(const std::string& pattern, const std::string& file);

// The slowest files, slowest first, as the summary lists them ("  2.31 s  a.yaml").
std::string slowestFiles(const std::vector<ScenarioRecord>& records, unsigned count);

}  // namespace runner
