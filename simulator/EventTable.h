#pragma once

#include <cstdint>

#include "simulator/Simulator.h"

// Everything known about a test event, one row each in the facade's order, which is also the
// order the window's and the page's event lists show them.
struct EventRow {
    Simulator::Event event;
    const char* name;   // the scenario word: kebab-case, digits as their own word
    const char* title;  // the lab's German button title
    void (*effect)(Simulator& sim, Simulator::Impl& s, uint32_t now);  // what it does to the world
};

extern const EventRow eventTable[Simulator::NoiseUnknown + 1];
