#pragma once

#include <string>
#include <vector>

#include "runner/ScenarioRun.h"

namespace runner {

// Scenario files that did not pass.
size_t failedCount(const std::vector<ScenarioReport>& reports);

// One self-contained HTML page (pictures inlined), failures first with expected | actual | diff.
std::string htmlReport(const std::vector<ScenarioReport>& reports);

// JUnit XML: one test case per scenario file, its first failure as the message.
std::string junitReport(const std::vector<ScenarioReport>& reports);

}  // namespace runner
