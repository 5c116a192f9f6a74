#pragma once

#include <string>

#include "simulator/SimulatorImpl.h"

// A restored device is checked field by field before it runs: every index the device code reads
// an array by, every count, every flag and every text must be one the device could have reached,
// or the next frame could read outside an array or past a text's end.
namespace device_state_check {

// The first field of impl and the live device statics that no device could hold ("" when all are
// sound), named with its value.
std::string unsoundField(const Simulator::Impl& impl);

}  // namespace device_state_check
