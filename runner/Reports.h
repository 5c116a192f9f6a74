#pragma once

#include <string>
#include <vector>

#include "runner/RunRecord.h"
#include "runner/ScenarioRun.h"

namespace runner {

// What the run keeps of a played scenario: its console lines and what its section of the page is
// drawn from. folder: its pictures' folder below the output folder.
ScenarioRecord recordOf(const ScenarioReport& report, const std::string& folder);

// Scenario files that did not pass.
size_t failedCount(const std::vector<ScenarioRecord>& records);

// One self-contained HTML page drawn from the records, failures first with expected | actual | diff;
// the pictures are read from each record's folder below outputFolder and inlined.
std::string htmlReport(const std::vector<ScenarioRecord>& records, const std::string& outputFolder);

// JUnit XML: one test case per scenario file, its first failure as the message.
std::string junitReport(const std::vector<ScenarioRecord>& records);

}  // namespace runner
