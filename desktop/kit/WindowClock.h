#pragma once

#include <cstdint>
#include <functional>

// The steady clock a window's controller reads, in nanoseconds; tests hand in a clock of their own.
using WindowClock = std::function<int64_t()>;

// The host's steady clock, the windows' own.
int64_t steadyNanoseconds();
