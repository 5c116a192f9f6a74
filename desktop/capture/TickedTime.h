#pragma once

#include <cstdint>
#include <functional>
#include <optional>

// How a window hands elapsed time to what it shows: at once, or, while a recording or a live
// session keeps its steps, in whole scenario ticks handed over one at a time as their replay hands
// them, the rest of a tick carried to the next call. So the device meets every moment the replay
// will, and the recorder only has to count what it is told.
class TickedTime {
public:
    using Pass = std::function<void(uint32_t ms)>;

    // The time handed to pass, or nothing when pass was not called (in ticks, less than one).
    std::optional<uint32_t> handOver(uint32_t ms, bool inTicks, const Pass& pass);
    // A recording starts: no rest of an earlier tick is carried into it.
    void dropCarry() { carryMs_ = 0; }

private:
    uint32_t carryMs_ = 0;
};
