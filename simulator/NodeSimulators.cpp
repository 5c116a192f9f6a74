/*
 * Keeps several devices apart in one process: the active device's statics are saved to its image
 * before another is built or restored, so a device must be fetched through use() before it runs.
 */
#include "simulator/NodeSimulators.h"

void NodeSimulators::leaveActive() {
    if (active_ != none) device_statics::save(members_[active_].image);
    active_ = none;
}

std::size_t NodeSimulators::add() {
    leaveActive();
    // Building a Simulator puts every device static into its start state.
    members_.push_back(Member{std::make_unique<Simulator>(), {}});
    active_ = members_.size() - 1;
    return active_;
}

Simulator& NodeSimulators::use(std::size_t node) {
    if (node != active_) {
        leaveActive();
        device_statics::restore(members_[node].image);
        active_ = node;
    }
    return *members_[node].simulator;
}
