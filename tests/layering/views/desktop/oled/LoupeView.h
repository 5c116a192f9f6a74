#pragma once

// A fixture for check_includes.py: a view that paints from a simulator of its own choosing.
#include "simulator/Simulator.h"

extern Simulator* shownDevice;
