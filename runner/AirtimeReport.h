#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runner/RunRecord.h"
#include "scenario/play/MeshOutcome.h"

// Each node's share of air time, where the mesh counts a region's duty cycle: a table in the report
// and a console line for each node that went over the limit.
namespace runner {

// What the report's table is drawn from; nothing when the mesh does not count the duty cycle.
std::optional<RecordedAirtime> recordedAirtime(const scenario::MeshOutcome& mesh);

// The table of each node's share per hour, names by node number.
std::string airtimeTable(const std::vector<std::string>& names, const RecordedAirtime& airtime);

// "     Hill went over the 10 % duty cycle at 412.3 s (12.41 % of an hour at most)\n" per node over,
// the first ten of them and then how many more.
std::string dutyCycleWarnings(const scenario::MeshOutcome& mesh);

}  // namespace runner
