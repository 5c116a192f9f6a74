#pragma once

class Simulator;

namespace selftest {

// Index of the home page with exactly this name; fails with "Missing page: <name>" when there is none.
int page(const char* name);

// One device key (a code of device/screens/UIScreen.h) through the facade.
void press(Simulator& simulator, char key);

}  // namespace selftest
