#pragma once

#include <string>
#include <vector>

// --run PATH... --watch: plays the scenarios, then again whenever a scenario file, a stored
// snapshot picture or a source of the program changes (a source change rebuilds the program first),
// printing each run's lines and summary, until interrupted. Each run is the program itself started
// with the same --run arguments, so a new build plays the next run. Build-tree programs only (2).
int watchScenarioRuns(char* programPath, const std::vector<std::string>& runArguments,
                      const std::vector<std::string>& paths);
