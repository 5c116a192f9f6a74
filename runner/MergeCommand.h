#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "runner/RunCommand.h"

// --merge OUT DIR...: the output folders of several runs (a CI matrix's shards) as one run's report.
namespace runner {

// Reads each folder's run.json and writes OUT/report.html, OUT/junit.xml and OUT/run.json as one run
// of all their scenarios would, in that run's order, with every scenario's pictures copied into OUT.
// A scenario file played by two of the runs, a folder without a readable record, or OUT among the
// folders is refused with outputError before anything is written; the reason goes to out.
RunStatus mergeRuns(const std::string& outputFolder, const std::vector<std::string>& runFolders, FILE* out);

}  // namespace runner
