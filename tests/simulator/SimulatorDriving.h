#pragma once

#include <cstdint>

#include "simulator/Simulator.h"

namespace driving {

constexpr uint8_t keyEnter = 13;
constexpr uint8_t keyMenu = 27;
constexpr uint8_t keyDown = 182;
constexpr uint8_t keyRight = 183;
constexpr int messagesPage = 6;

// Three MENU clicks 40 ms apart: the third one starts the lock (or unlock) animation.
inline void tripleMenu(Simulator& sim) {
    sim.key(keyMenu);
    sim.advance(40);
    sim.key(keyMenu);
    sim.advance(40);
    sim.key(keyMenu);
}

// Two MENU clicks 40 ms apart, then time until the window has closed and the sound toggled.
inline void doubleMenu(Simulator& sim) {
    sim.key(keyMenu);
    sim.advance(40);
    sim.key(keyMenu);
    sim.advance(1161);
}

// Opens Quick TX on the Messages page and walks to the preview of preset p on channel c;
// stops on the "channel not configured" screen when the channel is not found by name.
inline void openTx(Simulator& sim, int channel, int preset) {
    constexpr int presetList = 3;
    sim.goToPage(messagesPage);
    sim.key(keyEnter);
    sim.key(keyEnter);
    for (int i = 0; i < channel; ++i) sim.key(keyDown);
    sim.key(keyEnter);
    if (sim.quickPage() != presetList) return;
    for (int i = 0; i < preset; ++i) sim.key(keyDown);
    sim.key(keyEnter);
}

}  // namespace driving
