#include "mesh/TrafficBursts.h"

#include <algorithm>

namespace mesh {

namespace {

constexpr double readablePixels = 3;  // a bar this wide shows its sender and its length already
constexpr uint64_t leastZoom = 4;

}  // namespace

TimeSpan wholeRun(const RadioLog& log, uint64_t endMs) {
    uint64_t micros = std::max<uint64_t>(endMs * 1000, 1000);
    for (const Transmission& t : log.transmissions) micros = std::max(micros, t.endMicros);
    return {0, micros};
}

std::vector<TimeSpan> trafficBursts(const TimelinePicture& picture, uint64_t quietMicros) {
    std::vector<TimeSpan> bursts;
    for (const ShownTransmission& t : picture.sent) {
        if (!bursts.empty() && t.startMicros < bursts.back().toMicros + quietMicros) {
            bursts.back().toMicros = std::max(bursts.back().toMicros, t.endMicros);
        } else {
            bursts.push_back({t.startMicros, t.endMicros});
        }
    }
    return bursts;
}

std::vector<TimeSpan> closerLooks(const TimelinePicture& picture, int plotPixels) {
    const uint64_t runMicros = picture.runMicros;
    if (picture.sent.empty() || runMicros == 0) return {};
    uint64_t shortest = UINT64_MAX;
    for (const ShownTransmission& t : picture.sent) shortest = std::min(shortest, t.endMicros - t.startMicros);
    if (static_cast<double>(shortest) * plotPixels / static_cast<double>(runMicros) >= readablePixels) return {};
    std::vector<TimeSpan> looks;
    for (const TimeSpan& burst : trafficBursts(picture, std::max<uint64_t>(runMicros / 20, 1))) {
        const uint64_t room = std::max<uint64_t>((burst.toMicros - burst.fromMicros) / 10, shortest);
        const TimeSpan look{burst.fromMicros - std::min(room, burst.fromMicros), burst.toMicros + room};
        if ((look.toMicros - look.fromMicros) * leastZoom <= runMicros) looks.push_back(look);
    }
    return looks;
}

}  // namespace mesh
