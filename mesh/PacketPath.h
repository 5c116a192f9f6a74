#pragma once

#include <cstdint>
#include <vector>

#include "mesh/RadioLog.h"

namespace mesh {

// One packet's way through the mesh: every copy of it on the air (the origin's and each forward) and
// every reception of those copies, among the radio log's kept entries. The window's and the page's
// timelines and maps highlight the packet clicked through this one rule.
struct PacketPath {
    std::vector<uint32_t> transmissions;  // numbers in the log, in the order they were sent
    std::vector<uint32_t> receptions;     // numbers in the log's receptions, in the order they ended
    bool operator==(const PacketPath&) const = default;
};

// The path of the packet that transmission carried.
PacketPath packetPath(const RadioLog& log, uint32_t transmission);

}  // namespace mesh
