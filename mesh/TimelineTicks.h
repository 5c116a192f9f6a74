#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The marks along a timeline's time axis: a round step (1, 2 or 5 times a power of ten, or 1, 2, 5,
// 10, 20 minutes, or 1, 2, 5 … hours), labelled in the unit that step reads best in.
namespace mesh {

struct TimelineTick {
    uint64_t micros = 0;
    std::string label;  // "31.5 s", "250 ms", "10 min", "2 h"; a decimal point, never a comma
};

// Every multiple of the chosen step from fromMicros to toMicros, both included, with the step the
// smallest round one that gives at most maxTicks marks over the span; with room for five or more,
// at least one.
std::vector<TimelineTick> timelineTicks(uint64_t fromMicros, uint64_t toMicros, int maxTicks);

}  // namespace mesh
