#pragma once

#include <cstdint>
#include <vector>

#include "mesh/RadioLog.h"
#include "mesh/TimelinePicture.h"

// Stretches of radio traffic with quiet air between them: a run whose packets sit in a few seconds
// of a minute gets a closer timeline of each, where the whole run's timeline draws them too thin.
namespace mesh {

struct TimeSpan {
    uint64_t fromMicros = 0;
    uint64_t toMicros = 0;
    bool operator==(const TimeSpan&) const = default;
};

// The whole run on a timeline: from its start to endMs or the end of its last transmission.
TimeSpan wholeRun(const RadioLog& log, uint64_t endMs);

// The transmissions a picture shows in full, in stretches, split wherever the air was quiet for
// quietMicros or more.
std::vector<TimeSpan> trafficBursts(const TimelinePicture& picture, uint64_t quietMicros);

// The stretches worth a closer timeline, each with a little room either side: none while the run's
// shortest transmission is already some pixels wide over plotPixels, and only those that come out
// at least four times closer. Quiet air is a twentieth of the run.
std::vector<TimeSpan> closerLooks(const TimelinePicture& picture, int plotPixels);

}  // namespace mesh
