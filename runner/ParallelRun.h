#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runner/RunRecord.h"
#include "runner/ScenarioRun.h"

// --jobs: several scenario files at once, each played by a process of its own (the device keeps its
// state in process-wide statics, which a run with jobs never touches itself). A child is a fork of
// the run; it plays one file and writes that scenario's record into a pipe, which the run reads.
namespace runner {

struct ChildScenario {
    std::string file;
    ScenarioRunOptions options;  // its pictures' folder, --update, the radio log, the program named in hints
};

// Plays every scenario in a child process, at most jobs at a time, and calls done(index, record) as
// each ends (in any order). A child that ends without its record fails its scenario, saying how it
// ended. No child is started once keepStarting answers false (--max-failures); those not started
// get no done.
void playInChildren(const std::vector<ChildScenario>& scenarios, unsigned jobs,
                    const std::function<void(size_t, ScenarioRecord)>& done,
                    const std::function<bool()>& keepStarting = [] { return true; });

}  // namespace runner
