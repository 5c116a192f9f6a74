#include "desktop/single/SettingsStore.h"

#include "simulator/Simulator.h"

void SettingsStore::restore(Simulator& sim) {
    if (auto on = preferences_.boolean(Preferences::timezoneLux)) sim.setLuxembourg(*on);
    if (auto on = preferences_.boolean(Preferences::soundEnabled)) sim.setSoundEnabled(*on);
    if (auto on = preferences_.boolean(Preferences::animations)) sim.setAnimations(*on);
    remember(sim);
}

void SettingsStore::storeChanged(const Simulator& sim) {
    if (savedLux_ == sim.luxembourg() && savedAnim_ == sim.animations() && savedPet_ == sim.kibbu() &&
        savedSound_ == sim.soundEnabled())
        return;
    preferences_.setBoolean(Preferences::soundEnabled, sim.soundEnabled());
    preferences_.setBoolean(Preferences::timezoneLux, sim.luxembourg());
    preferences_.setBoolean(Preferences::animations, sim.animations());
    preferences_.setInteger(Preferences::pet, sim.kibbu());
    remember(sim);
}

void SettingsStore::remember(const Simulator& sim) {
    savedLux_ = sim.luxembourg();
    savedAnim_ = sim.animations();
    savedSound_ = sim.soundEnabled();
    savedPet_ = sim.kibbu();
}
