#pragma once

#include <cstdint>
#include <vector>

#include "mesh/ChannelRules.h"
#include "mesh/Propagation.h"

// Whether a packet outlives the others on the air with it at one receiver, and its signal over
// noise and interference.
namespace mesh {

// Power difference at which the stronger of two overlapping packets still decodes.
constexpr CentiDbm captureMargin = 600;

// Thermal noise in the receiver's bandwidth: −174 dBm/Hz + 10 log10(BW) + the noise figure.
CentiDbm noiseFloor(int bandwidthKhz);

struct Overlap {
    CentiDbm power;
    uint64_t startMicros;
    uint64_t endMicros;
};

// What the receiver meets during [fromMicros, toMicros) of the wanted packet: the strongest sum,
// in milliwatts, of the packets on the air at one moment (0 with none).
double peakInterferenceMilliwatts(const std::vector<Overlap>& overlaps, uint64_t fromMicros, uint64_t toMicros);

// The wanted packet, at this power, against the packets that overlap the part of it that matters.
// With one interferer the two rules agree exactly.
bool captures(CentiDbm wanted, const std::vector<Overlap>& overlaps, InterferenceRule rule, uint64_t fromMicros,
              uint64_t toMicros);
// The same with the span's peak interference already worked out (peakInterferenceMilliwatts), as a
// reception has it for its signal over noise: the summed rule then sweeps the overlaps once.
bool captures(CentiDbm wanted, const std::vector<Overlap>& overlaps, InterferenceRule rule, double peakMilliwatts);

// Signal over noise plus the peak interference, in hundredths of a dB.
int64_t signalToNoiseCentiDb(CentiDbm wanted, CentiDbm noise, double interferenceMilliwatts);

double milliwatts(CentiDbm power);
CentiDbm centiDbm(double milliwatts);

}  // namespace mesh
