#include "simulator/ScriptedInput.h"

#include "simulator/Names.h"
#include "simulator/Simulator.h"

namespace scripted {

namespace {

using names::Key;

constexpr uint32_t clickSpacingMs = 40;
constexpr uint32_t levelHoldMs = 26;       // one more than the debounce asks for
constexpr uint32_t clickWindowMs = 1200;   // the window closes when more than this has passed
constexpr int presetList = 3;              // Quick TX state of the preset list

void press(Simulator& simulator, Key key) { simulator.key(names::code(key)); }

}  // namespace

void menuKeyThenAdvance(Simulator& simulator, uint32_t ms) {
    press(simulator, Key::Menu);
    simulator.advance(ms);
}

void tripleMenu(Simulator& simulator, uint32_t spacingMs) {
    menuKeyThenAdvance(simulator, spacingMs);
    menuKeyThenAdvance(simulator, spacingMs);
    press(simulator, Key::Menu);
}

void doubleMenu(Simulator& simulator) {
    menuKeyThenAdvance(simulator, clickSpacingMs);
    menuKeyThenAdvance(simulator, clickWindowMs + 1 - clickSpacingMs);
}

void holdMenuLevel(Simulator& simulator, bool pressed) {
    simulator.menuLevel(pressed);
    simulator.advance(0);  // the level change is seen
    simulator.advance(levelHoldMs);  // and has lasted long enough to count
}

void menuClicks(Simulator& simulator, int clicks) {
    if (clicks <= 0) return;
    for (int i = 0; i < clicks; ++i) {
        holdMenuLevel(simulator, true);
        holdMenuLevel(simulator, false);
    }
    // The last press counted one release ago; its window (or an earlier one) ends 1201 ms after it.
    simulator.advance(clickWindowMs + 1 - levelHoldMs);
}

uint32_t menuClicksDurationMs(int clicks) {
    if (clicks <= 0) return 0;
    return static_cast<uint32_t>(clicks) * 2 * levelHoldMs + clickWindowMs + 1 - levelHoldMs;
}

void openTx(Simulator& simulator, unsigned channel, unsigned preset) {
    simulator.goToPage(*names::pageNamed("Messages"));
    press(simulator, Key::Enter);  // Quick TX menu
    press(simulator, Key::Enter);  // channel list
    for (unsigned i = 0; i < channel; ++i) press(simulator, Key::Down);
    press(simulator, Key::Enter);  // channel verified by name, or "CHANNEL NOT CONFIGURED"
    if (simulator.quickPage() != presetList) return;
    for (unsigned i = 0; i < preset; ++i) press(simulator, Key::Down);
    press(simulator, Key::Enter);  // preview, or "COMMAND UNCONFIRMED" for a preset without text
}

}  // namespace scripted
