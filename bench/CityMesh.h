#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mesh/Mesh.h"
#include "simulator/ScriptedInput.h"

// A city of nodes: a square grid 2 km apart (about seven neighbours in range at the default radio),
// some of them devices spread evenly among relays; every device greets Public every 30 s,
// staggered. The benchmarks and the test that holds the radio log to its stored checksum share it.
namespace city {

constexpr double spacingMetres = 2000;
constexpr uint32_t sendEveryMs = 30000;

inline mesh::MeshSetup grid(int nodes, int devices) {
    mesh::MeshSetup setup;
    setup.seed = 42;
    const int side = static_cast<int>(std::ceil(std::sqrt(nodes)));
    const int every = devices > 0 ? nodes / devices : nodes + 1;
    for (int i = 0; i < nodes; ++i) {
        mesh::NodeSetup node;
        node.name = "N" + std::to_string(i);
        node.at = {(i % side) * spacingMetres, (i / side) * spacingMetres};
        const bool device = devices > 0 && i % every == 0 && i / every < devices;
        node.kind = device ? mesh::NodeKind::Device : mesh::NodeKind::Relay;
        if (device) node.channels = {"#Public"};
        setup.nodes.push_back(node);
    }
    return setup;
}

// Plays the greetings for ms of simulated time.
inline void greetFor(mesh::Mesh& mesh, uint64_t ms) {
    constexpr uint8_t keyEnter = 13;
    std::vector<size_t> devices;
    for (size_t i = 0; i < mesh.size(); ++i) {
        if (mesh.node(i).kind == mesh::NodeKind::Device) devices.push_back(i);
    }
    uint64_t now = 0;
    for (uint64_t slot = 0; !devices.empty() && slot < ms / sendEveryMs; ++slot) {
        for (size_t d = 0; d < devices.size(); ++d) {
            const uint64_t at = slot * sendEveryMs + d * sendEveryMs / devices.size();
            mesh.advance(static_cast<uint32_t>(at - now), std::nullopt);
            Simulator& sim = mesh.device(devices[d]);
            scripted::openTx(sim, 0, 0);
            sim.key(keyEnter);
            mesh.advance(16, devices[d]);
            now = at + 16;
        }
    }
    mesh.advance(static_cast<uint32_t>(ms - now), std::nullopt);
}

}  // namespace city
