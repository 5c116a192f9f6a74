#include "desktop/capture/TickedTime.h"

#include "scenario/write/SessionRecording.h"

std::optional<uint32_t> TickedTime::handOver(uint32_t ms, bool inTicks, const Pass& pass) {
    if (!inTicks) {
        pass(ms);
        return ms;
    }
    constexpr uint32_t tickMs = scenario::SessionRecording::tickMs;
    carryMs_ += ms;
    const uint32_t ticks = carryMs_ / tickMs;
    carryMs_ -= ticks * tickMs;
    if (ticks == 0) return std::nullopt;
    for (uint32_t i = 0; i < ticks; ++i) pass(tickMs);
    return ticks * tickMs;
}
