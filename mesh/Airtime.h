#pragma once

#include <cstddef>
#include <cstdint>

#include "mesh/RadioSettings.h"

// Time on air of one LoRa packet, from the modem's own formula (explicit header, CRC on).
namespace mesh {

// Microseconds of one symbol: 2^SF / BW. Whole microseconds for every SF and bandwidth allowed.
uint64_t symbolMicros(const RadioSettings& radio);

// Low-data-rate optimisation is on when a symbol lasts 16 ms or more.
bool lowDataRateOptimised(const RadioSettings& radio);

// Microseconds from the first preamble symbol to the end of a payload of this many bytes.
uint64_t airtimeMicros(const RadioSettings& radio, std::size_t payloadBytes);

}  // namespace mesh
