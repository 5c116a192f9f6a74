#pragma once

#include <cstdint>

#include "mesh/ChannelRules.h"
#include "mesh/RadioSettings.h"

// The modem's channel activity detection as a node's listen before talk sees it: how long one scan
// takes, how long a packet must have been on the air before a scan sees it, and the back-off slot.
namespace mesh {

// The receiver listens for (2^SF + 32) / BW, then correlates for up to a symbol more (Semtech,
// SX1276/77/78/79 data sheet, "Channel Activity Detection").
uint64_t cadMicros(const RadioSettings& radio);

struct CadTiming {
    uint64_t scanMicros;   // one detection, before the node sends or backs off
    uint64_t blindMicros;  // a packet on the air for less than this when the scan ends is missed
    uint64_t slotMicros;   // one slot of the contention window
};

CadTiming cadTiming(const RadioSettings& radio, const ChannelRules& rules);

}  // namespace mesh
