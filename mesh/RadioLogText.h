#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mesh/RadioLog.h"
#include "mesh/TimelinePicture.h"
#include "mesh/TrafficBursts.h"

// The radio log for people: JSON Lines for their own analysis, and a timeline picture as SVG.
namespace mesh {

// One line per transmission ({"event":"tx",...}) and per reception outcome ({"event":"rx",...}),
// in time order; names are the nodes' names by number.
std::string radioLogJsonLines(const RadioLog& log, const std::vector<std::string>& names);

// How wide the timeline draws its time axis, in pixels.
inline constexpr int timelinePlotPixels = 880;

// One row per node, each transmission a bar of its airtime, each reception a mark at its end:
// received, duplicate, collision, half duplex or lost. endMs is the length of the run. The axis
// is marked at round steps.
std::string radioTimelineSvg(const RadioLog& log, const std::vector<std::string>& names, uint64_t endMs);
// The same over a part of the run only: what lies outside is left out, a bar across an edge cut there.
std::string radioTimelineSvg(const RadioLog& log, const std::vector<std::string>& names, TimeSpan shown);
// A picture's timeline, over the whole run or a part of it.
std::string radioTimelineSvg(const TimelinePicture& picture);
std::string radioTimelineSvg(const TimelinePicture& picture, TimeSpan shown);

}  // namespace mesh
