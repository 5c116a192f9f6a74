#pragma once

#include "selftest/SelfTestRun.h"

#include <string>

class Simulator;

namespace selftest {

// Renders the simulator's current frame and makes it fixture `name`: N.fb and N@4x.png in the
// output directory (written and verified pixel for pixel in the background, see FixtureFiles),
// the frame's SHA-256 compared with the reference list (or added to the new list when blessing).
// Any failure ends the run.
void image(Simulator& simulator, const std::string& name, SelfTestRun& run);

}  // namespace selftest
