// Mesh cost: a run pays for the frames its devices draw and the packets on the air, not for the
// simulated time in between.
#include "bench/CityMesh.h"
#include "mesh/Mesh.h"
#include "simulator/ScriptedInput.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr uint8_t keyEnter = 13;
constexpr uint32_t sendEveryMs = 30000;
constexpr uint64_t hourMs = 3600000;
constexpr double squareMetres = 6000;  // the side of the 18-node mesh's square; other sizes are as dense

// The split of the mesh (8 devices, 8 relays, 2 bots), kept for other sizes.
mesh::MeshSetup spread(int nodes) {
    mesh::MeshSetup setup;
    setup.seed = 42;
    mesh::Random random(nodes);
    const double side = squareMetres * std::sqrt(nodes / 18.0);
    const int bots = nodes >= 8 ? std::max(1, nodes / 9) : 0;
    const int devices = std::max(1, (nodes - bots) / 2);
    for (int i = 0; i < nodes; ++i) {
        mesh::NodeSetup node;
        node.name = "N" + std::to_string(i);
        node.at = {static_cast<double>(random.below(static_cast<uint64_t>(side))),
                   static_cast<double>(random.below(static_cast<uint64_t>(side)))};
        if (i < devices) {
            node.kind = mesh::NodeKind::Device;
            node.channels = {"#Public", "#Varnel"};
        } else if (i < devices + bots) {
            node.kind = mesh::NodeKind::Bot;
            node.channel = "#Varnel";
            node.answers = {{"meteo", "21 C, dry"}};
            node.delayMs = 2000;
        } else {
            node.kind = mesh::NodeKind::Relay;
        }
        setup.nodes.push_back(node);
    }
    return setup;
}

// Every device sends every 30 s, staggered; even ones ask the bots, odd ones greet on Public.
void sendingHour(benchmark::State& state, bool sending) {
    const int nodes = static_cast<int>(state.range(0));
    const mesh::MeshSetup setup = spread(nodes);
    std::vector<size_t> devices;
    for (size_t i = 0; i < setup.nodes.size(); ++i) {
        if (setup.nodes[i].kind == mesh::NodeKind::Device) devices.push_back(i);
    }
    size_t transmissions = 0;
    for (auto _ : state) {
        mesh::Mesh mesh(setup);
        uint64_t now = 0;
        for (uint64_t slot = 0; sending && slot < hourMs / sendEveryMs; ++slot) {
            for (size_t d = 0; d < devices.size(); ++d) {
                const uint64_t at = slot * sendEveryMs + d * sendEveryMs / devices.size();
                mesh.advance(static_cast<uint32_t>(at - now), std::nullopt);
                Simulator& sim = mesh.device(devices[d]);
                scripted::openTx(sim, d % 2 == 0 ? 2 : 0, 0);
                sim.key(keyEnter);
                mesh.advance(16, devices[d]);
                now = at + 16;
            }
        }
        mesh.advance(static_cast<uint32_t>(hourMs - now), std::nullopt);
        for (size_t device : devices) mesh.device(device).render();
        transmissions = mesh.log().transmissions.size();
    }
    state.counters["transmissions"] = static_cast<double>(transmissions);
    state.counters["devices"] = static_cast<double>(devices.size());
}

void BM_MeshSendingHour(benchmark::State& state) { sendingHour(state, true); }
BENCHMARK(BM_MeshSendingHour)->Arg(2)->Arg(8)->Arg(18)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(1);

// The 18-node mesh for an hour with nobody sending: only the final frames cost anything.
void BM_MeshQuietHour(benchmark::State& state) { sendingHour(state, false); }
BENCHMARK(BM_MeshQuietHour)->Arg(18)->Unit(benchmark::kMillisecond);

// A city for one simulated hour: the grid's nodes, of them Arg(1) devices greeting every 30 s.
// CPU per reception is the figure that should not grow with the number of nodes.
void cityHour(benchmark::State& state, mesh::InterferenceRule interference) {
    mesh::MeshSetup setup = city::grid(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    setup.channel.interference = interference;
    size_t receptions = 0;
    for (auto _ : state) {
        mesh::Mesh mesh(setup);
        city::greetFor(mesh, hourMs);
        receptions = mesh.log().receptions.size();
    }
    state.counters["receptions"] = static_cast<double>(receptions);
    state.counters["per_reception"] =
        benchmark::Counter(static_cast<double>(receptions), benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}

void BM_MeshCityHour(benchmark::State& state) { cityHour(state, mesh::InterferenceRule::Pairwise); }
BENCHMARK(BM_MeshCityHour)
    ->Args({32, 4})
    ->Args({128, 64})
    ->Args({512, 256})
    ->Args({1024, 512})
    ->Args({2048, 4})
    ->Args({2048, 1024})
    ->Args({4096, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The same city with interference: sum, which adds up what is on the air with each reception.
void BM_MeshCityHourSummed(benchmark::State& state) { cityHour(state, mesh::InterferenceRule::Sum); }
BENCHMARK(BM_MeshCityHourSummed)->Args({1024, 512})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
