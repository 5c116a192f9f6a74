#pragma once

#include <string>

#include "runner/Json.h"
#include "runner/RunRecord.h"

// A mesh file's part of a run's record: its timeline's picture as compact arrays (a transmission
// [node, origin, number, hops, start, end, content], a reception [node, from, outcome, first copy,
// centi-dBm, at], a summary cell [span, node, sent, forwarded, received, failed]; times in µs), its
// dropped sends and its air time per node and hour (ppm), where it counts a duty cycle.
namespace runner {

std::string meshJson(const RecordedMesh& mesh);
// False when a member is missing, of the wrong kind, or names a node the mesh does not have.
bool readMesh(const JsonValue& value, RecordedMesh& mesh);

}  // namespace runner
