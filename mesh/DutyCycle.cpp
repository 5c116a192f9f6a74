#include "mesh/DutyCycle.h"

#include <algorithm>
#include <cmath>

namespace mesh {

namespace {

constexpr SubBand eu868[] = {
    {863000, 865000, 1000},     // 0.1 %
    {865000, 868000, 10000},    // 1 %
    {868000, 868600, 10000},    // 1 %
    {868700, 869200, 1000},     // 0.1 %
    {869400, 869650, 100000},   // 10 %
    {869700, 870000, 10000},    // 1 %
};

}  // namespace

// In half kHz, so that half of 125 kHz stays whole.
std::optional<SubBand> subBandOf(Region region, double frequencyMhz, int bandwidthKhz) {
    if (region != Region::Eu868) return std::nullopt;
    const int64_t centre = 2 * std::llround(frequencyMhz * 1000);
    for (const SubBand& band : eu868) {
        if (centre - bandwidthKhz >= 2 * band.fromKhz && centre + bandwidthKhz <= 2 * band.toKhz) return band;
    }
    return std::nullopt;
}

DutyCycle::DutyCycle(std::size_t nodes, uint32_t limitPpm, DutyCycleMode mode)
    : limitPpm_(limitPpm), mode_(mode), recent_(nodes), byHour_(nodes), over_(nodes) {}

uint64_t DutyCycle::usedIn(uint32_t node, uint64_t fromMicros, uint64_t toMicros) const {
    uint64_t used = 0;
    for (const auto& [start, end] : recent_[node]) {
        const uint64_t from = std::max(start, fromMicros);
        const uint64_t to = std::min(end, toMicros);
        if (to > from) used += to - from;
    }
    return used;
}

// The window slides on: the air time it lets go of is that of the oldest transmissions, in order,
// so the moment is found by walking them until enough has gone.
uint64_t DutyCycle::earliestStart(uint32_t node, uint64_t nowMicros, uint64_t airtimeMicros) const {
    const uint64_t budget = dutyCycleWindowMicros / 1000000 * limitPpm_;
    const uint64_t windowStart = nowMicros > dutyCycleWindowMicros ? nowMicros - dutyCycleWindowMicros : 0;
    const uint64_t used = usedIn(node, windowStart, nowMicros);
    if (used + airtimeMicros <= budget) return nowMicros;
    if (airtimeMicros > budget) return UINT64_MAX;
    uint64_t release = used + airtimeMicros - budget;
    for (const auto& [start, end] : recent_[node]) {
        const uint64_t from = std::max(start, windowStart);
        if (end <= from) continue;
        if (end - from >= release) return from + release + dutyCycleWindowMicros;
        release -= end - from;
    }
    return nowMicros;
}

uint32_t DutyCycle::lastHourPpm(uint32_t node, uint64_t nowMicros) const {
    if (!counts()) return 0;
    const uint64_t from = nowMicros > dutyCycleWindowMicros ? nowMicros - dutyCycleWindowMicros : 0;
    return static_cast<uint32_t>(usedIn(node, from, nowMicros) * 1000000 / dutyCycleWindowMicros);
}

void DutyCycle::sent(uint32_t node, uint64_t startMicros, uint64_t endMicros) {
    if (!counts()) return;
    auto& recent = recent_[node];
    while (!recent.empty() && recent.front().second + dutyCycleWindowMicros <= startMicros) recent.pop_front();
    recent.emplace_back(startMicros, endMicros);
    for (uint64_t at = startMicros; at < endMicros;) {
        const uint64_t hour = at / dutyCycleWindowMicros;
        const uint64_t hourEnd = (hour + 1) * dutyCycleWindowMicros;
        byHour_[node][hour] += std::min(endMicros, hourEnd) - at;
        at = std::min(endMicros, hourEnd);
    }
    // Over the limit: the hour that ends with this transmission held more than the budget.
    const uint64_t used = usedIn(node, endMicros > dutyCycleWindowMicros ? endMicros - dutyCycleWindowMicros : 0, endMicros);
    if (used <= dutyCycleWindowMicros / 1000000 * limitPpm_) return;
    const auto ppm = static_cast<uint32_t>(used * 1000000 / dutyCycleWindowMicros);
    std::optional<OverLimit>& over = over_[node];
    if (!over) over = OverLimit{endMicros, ppm};
    over->peakPpm = std::max(over->peakPpm, ppm);
}

}  // namespace mesh
