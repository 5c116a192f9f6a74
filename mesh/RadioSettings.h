#pragma once

#include <cstdint>

// The one LoRa setting every node of a mesh shares.
namespace mesh {

struct RadioSettings {
    double frequencyMhz = 869.525;
    int spreadingFactor = 11;   // 7..12
    int bandwidthKhz = 250;     // 125, 250 or 500
    int codingRate = 5;         // the n of 4/n, 5..8
    int powerDbm = 22;          // transmit power
    int preambleSymbols = 8;
    // Explicit header and CRC on, always: what the device's firmware uses.
};

namespace radio_limits {
constexpr int minSpreadingFactor = 7;
constexpr int maxSpreadingFactor = 12;
constexpr int minCodingRate = 5;
constexpr int maxCodingRate = 8;
constexpr int minPowerDbm = -9;
constexpr int maxPowerDbm = 22;
constexpr int64_t minFrequencyKhz = 137000;  // what the common LoRa transceivers tune to
constexpr int64_t maxFrequencyKhz = 1020000;
}  // namespace radio_limits

}  // namespace mesh
