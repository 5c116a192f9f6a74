#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mesh/Air.h"

// The steps a mesh file adds: which device the steps act on, checks of the radio log, and changes
// to where nodes stand and how they hear each other.
namespace scenario {

struct OnNode {
    uint32_t node;
};

// Counts over the radio log so far; each one given is checked.
struct RadioCount {
    enum class What { Sent, Lost, Collisions, Dropped, HeardBy, SentBy };
    What what;
    uint32_t node = 0;  // HeardBy, SentBy
    uint64_t expected = 0;
    std::string label;  // as written, for the message
};
struct ExpectRadio {
    std::vector<RadioCount> counts;
};

struct MoveNode {
    uint32_t node;
    mesh::Position to;
};

struct LinkChange {
    uint32_t a, b;
    mesh::LinkRule rule;
};

// A node's radio switched off or on again.
struct SwitchNode {
    uint32_t node;
    bool on;
};

}  // namespace scenario
