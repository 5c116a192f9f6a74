#pragma once

#include <cstdint>

class Simulator;

// Input sequences with the timing the device accepts, shared by the self-test, the tests and the
// scenario runner so that "three MENU clicks" means the same presses everywhere.
namespace scripted {

// One MENU click through the key path (as Escape sends it) at the current time, then ms pass.
void menuKeyThenAdvance(Simulator& simulator, uint32_t ms);

// Three key-path MENU clicks spacingMs apart (within the click window): the third starts the lock
// or unlock animation.
void tripleMenu(Simulator& simulator, uint32_t spacingMs = 40);

// Two key-path MENU clicks 40 ms apart, then time until the window has closed and the sound toggled.
void doubleMenu(Simulator& simulator);

// A physical MENU press or release that lasts long enough for the 25 ms level debounce to accept it:
// the change is seen at once and counted 26 ms later.
void holdMenuLevel(Simulator& simulator, bool pressed);

// Physical MENU clicks (press and release, each accepted by the debounce, 52 ms per click), then
// time until the last click window has closed and its action has run.
void menuClicks(Simulator& simulator, int clicks);
// Simulated time that menuClicks takes.
uint32_t menuClicksDurationMs(int clicks);

// From anywhere on the home screen, opens Quick TX with the device keys and stops at the preview of
// `preset` on `channel` (or earlier: at "CHANNEL NOT CONFIGURED" when the channel cannot be verified,
// at "COMMAND UNCONFIRMED" for a preset without text). The clock does not move.
void openTx(Simulator& simulator, unsigned channel, unsigned preset);

}  // namespace scripted
