#pragma once

#include <cstdint>

#include "mesh/Random.h"

// Managed flooding, as flooding-mesh firmware does it: a node waits longer the better it heard a
// packet, so the far nodes (which carry it furthest) forward first, and a node that hears another's
// rebroadcast of a packet it is still waiting to forward cancels its own.
namespace mesh {

enum class Flooding { Naive, Managed };

// Received SNR from snrFloorCentiDb up to snrCeilingCentiDb maps linearly onto a wait of 0 to
// rankAirtimes airtimes, to which a seeded share of one more airtime is added.
constexpr int64_t snrFloorCentiDb = -2000;
constexpr int64_t snrCeilingCentiDb = 1500;
constexpr uint64_t rankAirtimes = 2;

uint64_t managedForwardDelayMicros(int64_t snrCentiDb, uint64_t airtimeMicros, Random& random);

}  // namespace mesh
