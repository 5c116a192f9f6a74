#include "mesh/Airtime.h"

namespace mesh {

namespace {

constexpr uint64_t lowDataRateSymbolMicros = 16000;
constexpr int64_t crcBits = 16;
constexpr int64_t implicitHeader = 0;

}  // namespace

uint64_t symbolMicros(const RadioSettings& radio) {
    return (uint64_t{1} << radio.spreadingFactor) * 1000 / static_cast<uint64_t>(radio.bandwidthKhz);
}

bool lowDataRateOptimised(const RadioSettings& radio) { return symbolMicros(radio) >= lowDataRateSymbolMicros; }

uint64_t airtimeMicros(const RadioSettings& radio, std::size_t payloadBytes) {
    const int64_t sf = radio.spreadingFactor;
    const int64_t de = lowDataRateOptimised(radio) ? 1 : 0;
    const int64_t numerator = 8 * static_cast<int64_t>(payloadBytes) - 4 * sf + 28 + crcBits - 20 * implicitHeader;
    const int64_t denominator = 4 * (sf - 2 * de);
    const int64_t blocks = numerator > 0 ? (numerator + denominator - 1) / denominator : 0;
    const int64_t payloadSymbols = 8 + blocks * radio.codingRate;  // (CR + 4) with CR = n - 4 of 4/n
    // The preamble's 4.25 extra symbols, kept whole by counting in quarter symbols.
    const int64_t quarterSymbols = 4 * (radio.preambleSymbols + payloadSymbols) + 17;
    return static_cast<uint64_t>(quarterSymbols) * symbolMicros(radio) / 4;
}

}  // namespace mesh
