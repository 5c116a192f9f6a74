#pragma once

#include <cstdint>

class Simulator;

namespace selftest {

// Index of the home page with exactly this name; fails with "Missing page: <name>" when there is none.
int page(const char* name);

// From anywhere on the home screen, opens Quick TX with the device keys and stops at the preview of
// `preset` on `channel` (or earlier: at "CHANNEL NOT CONFIGURED" when the channel cannot be verified,
// at "COMMAND UNCONFIRMED" for a preset without text). The clock does not move.
void openTx(Simulator& simulator, unsigned channel, unsigned preset);

// One device key (a code of device/screens/UIScreen.h) through the facade.
void press(Simulator& simulator, char key);

// One MENU click at the current virtual time, then the clock moves on by ms.
void menuThenAdvance(Simulator& simulator, uint32_t ms);

// A physical MENU press or release that lasts long enough for the 25 ms level debounce to accept it.
void physicalMenu(Simulator& simulator, bool pressed);

}  // namespace selftest
