#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "mesh/Mesh.h"
#include "simulator/ScriptedInput.h"

// Nodes placed by hand and a device's Quick TX send, for the mesh engine's tests.
namespace mesh_test {

using namespace mesh;

constexpr uint8_t keyEnter = 13;
constexpr uint8_t keyDown = 182;
constexpr int quickWaiting = 10;
constexpr int quickVerified = 11;
constexpr unsigned varnelChannel = 2;  // Quick TX channel list: Public, Test, Varnel, ...
constexpr unsigned meteoPreset = 0;
constexpr unsigned floodPreset = 1;    // "hochwasser": no bot answers it

inline NodeSetup node(const std::string& name, NodeKind kind, double x, double y = 0) {
    NodeSetup setup;
    setup.name = name;
    setup.kind = kind;
    setup.at = {x, y};
    return setup;
}

inline NodeSetup device(const std::string& name, double x, double y, std::vector<std::string> channels) {
    NodeSetup setup = node(name, NodeKind::Device, x, y);
    setup.channels = std::move(channels);
    return setup;
}

inline NodeSetup relay(const std::string& name, double x) { return node(name, NodeKind::Relay, x); }

inline NodeSetup meteoBot(const std::string& name, double x) {
    NodeSetup setup = node(name, NodeKind::Bot, x);
    setup.channel = "#Varnel";
    setup.answers = {{"meteo", "21 C, dry"}};
    setup.delayMs = 3000;
    return setup;
}

// The user picks a preset and confirms it; the send goes out on the next step of the device's clock.
inline void sendPreset(Mesh& mesh, size_t node, unsigned channel, unsigned preset) {
    Simulator& sim = mesh.device(node);
    scripted::openTx(sim, channel, preset);
    sim.key(keyEnter);
    mesh.advance(16, node);
}

inline void run(Mesh& mesh, uint32_t ms) {
    for (uint32_t left = ms; left > 0; left -= std::min(left, 1000u)) mesh.advance(std::min(left, 1000u), std::nullopt);
}

inline size_t transmissionsBy(const Mesh& mesh, size_t node) {
    size_t count = 0;
    for (const Transmission& t : mesh.log().transmissions) count += t.node == node;
    return count;
}

}  // namespace mesh_test
