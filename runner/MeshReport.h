#pragma once

#include <string>

#include "runner/RunRecord.h"
#include "runner/ScenarioRun.h"

// The mesh part of a scenario's report: its counts and radio timeline, kept in the record within a
// budget and drawn from it.
namespace runner {

// What the record keeps of a played mesh file: the timeline's picture (the newest part in full up
// to the report's budget, the rest counted per node and span) and its dropped sends.
RecordedMesh recordedMesh(const scenario::MeshOutcome& mesh);

// What is left of a report's room for radio timelines: one room for the whole report, so that a run
// of many meshes opens in a browser as one of a single mesh does.
struct ReportRoom {
    size_t svgElements = 50'000;
    size_t bytes = 9'000'000;
};

// The radio timeline as inline SVG with its legend, as much as fits in the report's room (a line
// says when it is left out); "" for a file without a mesh.
std::string meshSection(const ScenarioRecord& record, ReportRoom& room);

// "3 sends dropped (2 with too many packets in flight, 1 with the radio off)"; "" when none was.
std::string dropSummary(const RecordedMesh& mesh);

// The node whose screen a snapshot shows, "" outside a mesh.
std::string snapshotNode(const ScenarioReport& report, const std::string& snapshot);

}  // namespace runner
