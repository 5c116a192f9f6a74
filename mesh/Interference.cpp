#include "mesh/Interference.h"

#include <algorithm>
#include <cmath>

namespace mesh {

namespace {

constexpr double thermalNoiseDbmPerHz = -174.0;
constexpr double noiseFigureDb = 6.0;  // a typical LoRa receiver front end

}  // namespace

double milliwatts(CentiDbm power) { return std::pow(10.0, static_cast<double>(power) / 1000.0); }

CentiDbm centiDbm(double milliwatts) { return std::llround(1000.0 * std::log10(milliwatts)); }

CentiDbm noiseFloor(int bandwidthKhz) {
    return std::llround((thermalNoiseDbmPerHz + 10.0 * std::log10(bandwidthKhz * 1000.0) + noiseFigureDb) * 100.0);
}

double peakInterferenceMilliwatts(const std::vector<Overlap>& overlaps, uint64_t fromMicros, uint64_t toMicros) {
    if (overlaps.size() == 1) return milliwatts(overlaps.front().power);
    // Sweep the starts and ends inside the span; an end at the moment another starts is not overlap.
    struct Edge {
        uint64_t at;
        double change;
    };
    std::vector<Edge> edges;
    edges.reserve(2 * overlaps.size());
    for (const Overlap& o : overlaps) {
        const double mw = milliwatts(o.power);
        edges.push_back({std::max(o.startMicros, fromMicros), mw});
        edges.push_back({std::min(o.endMicros, toMicros), -mw});
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) {
        return a.at != b.at ? a.at < b.at : a.change < b.change;
    });
    double now = 0;
    double peak = 0;
    for (const Edge& edge : edges) {
        now += edge.change;
        peak = std::max(peak, now);
    }
    return peak;
}

bool captures(CentiDbm wanted, const std::vector<Overlap>& overlaps, InterferenceRule rule,
              double peakMilliwatts) {
    if (overlaps.empty()) return true;
    if (rule == InterferenceRule::Pairwise || overlaps.size() == 1) {
        return std::all_of(overlaps.begin(), overlaps.end(),
                           [&](const Overlap& o) { return wanted - o.power >= captureMargin; });
    }
    return wanted - centiDbm(peakMilliwatts) >= captureMargin;
}

bool captures(CentiDbm wanted, const std::vector<Overlap>& overlaps, InterferenceRule rule, uint64_t fromMicros,
              uint64_t toMicros) {
    const bool summed = rule == InterferenceRule::Sum && overlaps.size() > 1;
    return captures(wanted, overlaps, rule, summed ? peakInterferenceMilliwatts(overlaps, fromMicros, toMicros) : 0.0);
}

int64_t signalToNoiseCentiDb(CentiDbm wanted, CentiDbm noise, double interferenceMilliwatts) {
    if (interferenceMilliwatts <= 0) return wanted - noise;
    return wanted - centiDbm(milliwatts(noise) + interferenceMilliwatts);
}

}  // namespace mesh
