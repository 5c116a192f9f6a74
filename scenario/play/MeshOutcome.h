#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "mesh/MeshSetup.h"
#include "mesh/RadioLog.h"

// What a mesh file's run leaves for its report: the nodes, the radio log and whose screen each
// snapshot shows.
namespace scenario {

struct MeshOutcome {
    std::vector<std::string> names;  // by node number
    std::vector<mesh::NodeKind> kinds;
    mesh::RadioLog log;
    uint64_t endMs = 0;
    std::vector<std::pair<std::string, std::string>> snapshotNodes;  // snapshot name, node name
    mesh::DutyCycle dutyCycle;  // each node's air time by the hour, where the mesh counts it
};

}  // namespace scenario
