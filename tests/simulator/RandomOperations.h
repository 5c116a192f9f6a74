#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "simulator/Simulator.h"

// Random facade calls, shared by the tests that replay the same calls on several runs.
namespace random_operations {

// One facade call with its arguments drawn up front, so both runs replay exactly the same calls.
struct Operation {
    uint32_t kind;
    uint32_t a;
    uint32_t b;
    std::string text;
};

constexpr uint32_t operationKinds = 12;
constexpr uint8_t commonKeys[] = {13, 27, 180, 181, 182, 183, 10};

// mt19937's output is fixed by the standard; values are taken by modulo, never through a
// library distribution, so the sequence is the same with every standard library.
inline std::vector<Operation> randomOperations(uint32_t seed, size_t count) {
    std::mt19937 engine(seed);
    const auto next = [&engine] { return static_cast<uint32_t>(engine()); };
    std::vector<Operation> operations;
    for (size_t i = 0; i < count; ++i) {
        Operation op{next() % operationKinds, next(), next(), {}};
        const uint32_t length = next() % 80;
        for (uint32_t k = 0; k < length; ++k) op.text.push_back(static_cast<char>(1 + next() % 255));
        operations.push_back(op);
    }
    return operations;
}

inline void apply(Simulator& sim, const Operation& op) {
    switch (op.kind) {
        case 0:
        case 1:
        case 2: sim.key(commonKeys[op.a % std::size(commonKeys)]); break;
        case 3: sim.key(static_cast<uint8_t>(op.a)); break;
        case 4: sim.advance(op.a % 2000); break;
        case 5: sim.advance(16); break;
        case 6: sim.menuLevel(op.a % 2 == 1); break;
        case 7: sim.event(static_cast<Simulator::Event>(op.a % 24)); break;
        case 8: sim.goToPage(static_cast<int>(op.a % 13)); break;
        case 9:
            sim.receiveSimulated(op.b % 2 ? "#Public" : op.text.c_str(), "NODE", op.text.c_str(), op.a % 2 == 0,
                                 op.a % 3 == 0, op.a % 5 == 0);
            break;
        case 10: sim.setSimChannel(op.a % 9, op.text.c_str()); break;
        default:
            // Resets are rare so that long stretches of the run build up state.
            if (op.a % 40 == 0) sim.resetPreservingSettings();
            else sim.setUtc(1782864000 + op.b % 100000000);
            break;
    }
}

inline uint64_t frameHash(const uint8_t* frame) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (int i = 0; i < 1024; ++i) {
        hash = (hash ^ frame[i]) * 1099511628211ull;
    }
    return hash;
}

// The frame and what the facade reports besides it, so state that a frame seldom shows counts too.
inline uint64_t seen(Simulator& sim) {
    sim.render();
    uint64_t hash = frameHash(sim.buffer());
    const uint64_t counts[] = {sim.rxCount(), sim.simulatedSends(), uint64_t(sim.previewCount()), sim.utc(),
                               uint64_t(sim.quickPage()), uint64_t(sim.lockPhase()), std::hash<std::string>{}(
                                   sim.lastSimulatedText() + "|" + sim.lastSimulatedChannel() + "|" + sim.state())};
    for (uint64_t count : counts) hash = (hash ^ count) * 1099511628211ull;
    return hash;
}

}  // namespace random_operations
