#include "selftest/Steps.h"

#include "device/screens/UIScreen.h"
#include "selftest/Expect.h"
#include "simulator/Simulator.h"

#include <cstring>
#include <string>

namespace selftest {

int page(const char* name) {
    for (int i = 0; i < Simulator::pageCount(); ++i) {
        if (std::strcmp(name, Simulator::pageName(i)) == 0) return i;
    }
    fail(std::string("Missing page: ") + name);
}

void openTx(Simulator& simulator, unsigned channel, unsigned preset) {
    simulator.goToPage(page("Messages"));
    press(simulator, keyEnter);  // Quick TX menu
    press(simulator, keyEnter);  // channel list
    for (unsigned i = 0; i < channel; ++i) press(simulator, keyDown);
    press(simulator, keyEnter);  // channel verified by name, or "CHANNEL NOT CONFIGURED"
    if (simulator.quickPage() != 3) return;
    for (unsigned i = 0; i < preset; ++i) press(simulator, keyDown);
    press(simulator, keyEnter);  // preview, or "COMMAND UNCONFIRMED" for a preset without text
}

void press(Simulator& simulator, char key) { simulator.key(static_cast<uint8_t>(key)); }

void menuThenAdvance(Simulator& simulator, uint32_t ms) {
    press(simulator, keyBack);
    simulator.advance(ms);
}

void physicalMenu(Simulator& simulator, bool pressed) {
    simulator.menuLevel(pressed);
    simulator.advance(0);   // the level change is seen
    simulator.advance(26);  // and has lasted long enough to count
}

}  // namespace selftest
