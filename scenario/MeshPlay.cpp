#include "scenario/MeshPlay.h"

namespace scenario {

MeshPlay::MeshPlay(const mesh::MeshSetup& setup) : mesh_(setup) {
    const std::vector<uint32_t> all = devices();
    focus_ = all.empty() ? 0 : all.front();
}

std::vector<uint32_t> MeshPlay::devices() const {
    std::vector<uint32_t> result;
    for (uint32_t node = 0; node < mesh_.size(); ++node) {
        if (mesh_.node(node).kind == mesh::NodeKind::Device) result.push_back(node);
    }
    return result;
}

void startDevice(Simulator& device, const Start& start) {
    perform(device, start.settings);
    if (start.splash) device.resetPreservingSettings();
    device.render();
}

void MeshPlay::start(const Start& start) {
    const std::vector<uint32_t> all = devices();
    for (auto node = all.rbegin(); node != all.rend(); ++node) {
        focus_ = *node;
        startDevice(device(), start);
    }
}

void MeshPlay::noteSnapshot(const std::string& name) { snapshotNodes_.emplace_back(name, mesh_.node(focus_).name); }

uint64_t MeshPlay::count(const RadioCount& count) const {
    using What = RadioCount::What;
    const mesh::RadioLog& log = mesh_.log();
    uint64_t total = 0;
    switch (count.what) {
    case What::Sent: return log.transmissions.size();
    case What::SentBy:
        for (const mesh::Transmission& t : log.transmissions) total += t.node == count.node;
        return total;
    case What::HeardBy:
        for (const mesh::Reception& r : log.receptions) {
            total += r.node == count.node && r.outcome == mesh::Outcome::Received && r.fresh;
        }
        return total;
    case What::Lost:
        for (const mesh::Reception& r : log.receptions) total += r.outcome != mesh::Outcome::Received;
        return total;
    case What::Collisions:
        for (const mesh::Reception& r : log.receptions) total += r.outcome == mesh::Outcome::Collision;
        return total;
    case What::Dropped: return log.drops.size();
    }
    return total;
}

std::optional<std::string> MeshPlay::unmet(const ExpectRadio& expect) const {
    std::string message;
    for (const RadioCount& wanted : expect.counts) {
        const uint64_t actual = count(wanted);
        if (actual == wanted.expected) continue;
        message += (message.empty() ? "radio: " : "; ") + wanted.label + " is " + std::to_string(actual) +
                   ", expected " + std::to_string(wanted.expected);
    }
    if (message.empty()) return std::nullopt;
    return message;
}

MeshOutcome MeshPlay::outcome() const {
    MeshOutcome result;
    for (uint32_t node = 0; node < mesh_.size(); ++node) {
        result.names.push_back(mesh_.node(node).name);
        result.kinds.push_back(mesh_.node(node).kind);
    }
    result.log = mesh_.log();
    result.endMs = mesh_.nowMs();
    result.snapshotNodes = snapshotNodes_;
    return result;
}

}  // namespace scenario
