#pragma once

#include <string>
#include <vector>

#include "runner/RunRecord.h"
#include "runner/ScenarioRun.h"

namespace runner {

// What the run keeps of a played scenario: its console lines and what its section of the page is
// drawn from. pictureFolder: its pictures' folder as the run names it in messages ("results/a-2"),
// "" when nothing was played.
ScenarioRecord recordOf(const ScenarioReport& report, const std::string& pictureFolder);

// Scenario files that did not pass (and were played).
size_t failedCount(const std::vector<ScenarioRecord>& records);

// A file that --max-failures kept from being played, and why.
ScenarioRecord notPlayedRecord(const std::string& file, const std::string& why);

// The run's closing line, "3 passed, 1 failed" (", 2 skipped" when --max-failures kept files from
// being played), and a line counting the flaky files, when there are any.
std::string summaryLines(const std::vector<ScenarioRecord>& records);

// One self-contained HTML page drawn from the records, failures first with expected | actual | diff;
// the pictures are read from each record's folder below outputFolder and inlined.
std::string htmlReport(const std::vector<ScenarioRecord>& records, const std::string& outputFolder);

// JUnit XML: one test case per scenario file, its first failure as the message.
std::string junitReport(const std::vector<ScenarioRecord>& records);

}  // namespace runner
