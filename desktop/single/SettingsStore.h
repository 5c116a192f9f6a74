#pragma once

#include "desktop/kit/Preferences.h"

class Simulator;

// The device settings kept between runs: read into the simulator at launch, and written back
// only when one of them has changed since it was last read or written (the sound by a double
// MENU, the time zone, the animations, the pet).
class SettingsStore {
public:
    // The stored values the simulator takes; absent keys keep the simulator's own.
    void restore(Simulator& sim);
    void storeChanged(const Simulator& sim);

private:
    void remember(const Simulator& sim);

    Preferences preferences_;
    bool savedLux_ = false;
    bool savedAnim_ = false;
    bool savedSound_ = false;
    int savedPet_ = 0;
};
