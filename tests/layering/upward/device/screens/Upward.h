#pragma once
// A device header that reaches up into the simulator, for the layering check's own test.
#include "simulator/Simulator.h"
#include "../../image/Png.h"
#include <vector>
