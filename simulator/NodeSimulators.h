#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "simulator/DeviceStatics.h"
#include "simulator/Simulator.h"

// Several simulated devices in one process, each with the device statics of its own: use() swaps
// them in when another device had them, so every device runs exactly as a lone Simulator would.
class NodeSimulators {
public:
    NodeSimulators() = default;
    NodeSimulators(const NodeSimulators&) = delete;
    NodeSimulators& operator=(const NodeSimulators&) = delete;

    // Builds a fresh Simulator for one more device; its number is the count before.
    std::size_t add();
    // The device's Simulator, its statics current until use() is called for another one.
    Simulator& use(std::size_t node);
    std::size_t size() const { return members_.size(); }

private:
    struct Member {
        std::unique_ptr<Simulator> simulator;
        device_statics::Image image;  // its statics while another device runs
    };
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    std::vector<Member> members_;
    std::size_t active_ = none;

    void leaveActive();
};
