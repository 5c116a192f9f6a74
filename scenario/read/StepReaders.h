#pragma once

#include <span>

#include "scenario/read/DeviceValueReader.h"
#include "scenario/read/StepRow.h"

namespace scenario {

// The steps with a value that act on one device or check it, in the order the documentation lists
// them. Each reader checks its value only; the compiler keeps what spans the file (the time all
// steps take, each picture's name taken once, one capture at a time).
std::span<const StepRow<DeviceValueReader>> deviceStepRows();

}  // namespace scenario
