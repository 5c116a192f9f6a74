#pragma once

#include <cstdint>
#include <string>

#include "mesh/Mesh.h"

// What the map's readout adds for the node under the mouse from the channel's rules: how its own
// traffic is spread and, where the mesh counts a duty cycle, its air time over the last hour.
// Plain text, so that it can be checked without a window.
std::string channelReadout(const mesh::Mesh& mesh, uint32_t node);
