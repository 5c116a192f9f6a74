#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "runner/RunCommand.h"

// --merge OUT DIR...: the output folders of several runs (a CI matrix's shards) as one run's report.
namespace runner {

// Reads each folder's run.json and writes OUT/report.html, OUT/junit.xml and OUT/run.json as one run
// of all their scenarios would, in that run's order, with every scenario's pictures copied into OUT.
// Messages and links name the copies. A scenario file played by two of the runs, a folder without a
// readable record, OUT among the folders, or shard runs that are not one whole split (see
// incompleteSplit; expectedShards from --shards N, 0: any) is refused with outputError before
// anything is written; the reason goes to out.
RunStatus mergeRuns(const std::string& outputFolder, const std::vector<std::string>& runFolders, uint32_t expectedShards,
                    FILE* out);

}  // namespace runner
