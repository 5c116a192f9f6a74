#pragma once

#include <string>

#include "runner/ScenarioRun.h"

// The mesh part of a scenario's report: its counts and radio timeline.
namespace runner {

// The radio timeline as inline SVG with its legend; "" for a file without a mesh.
std::string meshSection(const ScenarioReport& report);

// "3 sends dropped (2 with too many packets in flight, 1 with the radio off)"; "" when none was.
std::string dropSummary(const ScenarioReport& report);

// The node whose screen a snapshot shows, "" outside a mesh.
std::string snapshotNode(const ScenarioReport& report, const std::string& snapshot);

}  // namespace runner
