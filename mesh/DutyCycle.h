#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// The share of time a node may spend on the air, as a region's rules for the band set it: each
// node's own transmissions over the last hour, against the limit of the sub-band it sends in.
namespace mesh {

enum class Region { None, Eu868 };
// Off: nothing counted. Warn: counted, reported and warned about, sent anyway. Enforce: a send that
// would go over waits until the hour's older air time has left the window.
enum class DutyCycleMode { Off, Warn, Enforce };

struct DutyCycleSetup {
    Region region = Region::None;
    DutyCycleMode mode = DutyCycleMode::Off;
};

// One sub-band of a region: frequencies in kHz, the limit in parts per million of the hour.
struct SubBand {
    int64_t fromKhz;
    int64_t toKhz;
    uint32_t limitPpm;
};

// The sub-band of the region that holds the whole channel, the frequency ± half the bandwidth, if
// any: a limit holds for what is sent inside its band, so a channel that spills over an edge has
// none (EU 868: ETSI EN 300 220-2 and ERC Recommendation 70-03, annex 1, the bands for
// non-specific short-range devices).
std::optional<SubBand> subBandOf(Region region, double frequencyMhz, int bandwidthKhz);

constexpr uint64_t dutyCycleWindowMicros = 3600ull * 1000 * 1000;

// A node over the limit: when it first went over, and the highest share of an hour it reached.
struct OverLimit {
    uint64_t firstAtMicros = 0;
    uint32_t peakPpm = 0;
};

class DutyCycle {
public:
    DutyCycle() = default;
    DutyCycle(std::size_t nodes, uint32_t limitPpm, DutyCycleMode mode);

    bool counts() const { return mode_ != DutyCycleMode::Off; }
    bool enforces() const { return mode_ == DutyCycleMode::Enforce; }
    uint32_t limitPpm() const { return limitPpm_; }

    // The earliest moment from nowMicros on at which the node may start airtimeMicros without going
    // over: nowMicros itself when it fits.
    uint64_t earliestStart(uint32_t node, uint64_t nowMicros, uint64_t airtimeMicros) const;
    void sent(uint32_t node, uint64_t startMicros, uint64_t endMicros);
    // The node's air time in the hour before nowMicros, in parts per million of it.
    uint32_t lastHourPpm(uint32_t node, uint64_t nowMicros) const;

    // [node]: air time in each whole hour of the run (by the hour's number from 0).
    const std::vector<std::map<uint64_t, uint64_t>>& airtimeByHour() const { return byHour_; }
    // [node]: set once the node went over the limit (only without enforcing can it).
    const std::vector<std::optional<OverLimit>>& overLimit() const { return over_; }

private:
    uint32_t limitPpm_ = 0;
    DutyCycleMode mode_ = DutyCycleMode::Off;
    std::vector<std::deque<std::pair<uint64_t, uint64_t>>> recent_;  // [node]: its last hour on the air
    std::vector<std::map<uint64_t, uint64_t>> byHour_;
    std::vector<std::optional<OverLimit>> over_;

    uint64_t usedIn(uint32_t node, uint64_t fromMicros, uint64_t toMicros) const;
};

}  // namespace mesh
