#pragma once

#include <cstdint>

#include "mesh/Random.h"

// When a node's own periodic packets (adverts, chatter) go out: strictly at their interval, with a
// seeded jitter on each interval, or as a Poisson process with that mean interval.
namespace mesh {

enum class TrafficPattern { Periodic, Poisson };

struct Traffic {
    TrafficPattern pattern = TrafficPattern::Periodic;
    uint32_t jitterPpm = 0;  // periodic: each interval drawn within ± this share of it; 0: exact

    bool exact() const { return pattern == TrafficPattern::Periodic && jitterPpm == 0; }
};

// The time from one of the node's packets to its next; an exact interval draws nothing.
uint64_t nextIntervalMicros(const Traffic& traffic, uint64_t everyMicros, Random& random);

// A uniform draw in [0, 1) with 53 bits.
double unitDraw(Random& random);

}  // namespace mesh
