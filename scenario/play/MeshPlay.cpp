#include "scenario/play/MeshPlay.h"

#include "simulator/ScriptedInput.h"

#include <algorithm>

#include "mesh/TimelinePicture.h"

namespace scenario {

MeshPlay::MeshPlay(const mesh::MeshSetup& setup) : mesh_(setup) {
    const std::vector<uint32_t> all = devices();
    focus_ = all.empty() ? 0 : all.front();
}

namespace {

// What a streamed log keeps: the newest entries (transmissions and receptions, twice what the
// report shows in full), and any that ended within two of the longest airtimes so far, which the
// air may still look back on (a packet on the air reads its own transmission). A time of the
// whole mesh's air would keep millions of receptions where thousands of nodes hear each other.
constexpr std::size_t keptEntries = 2 * mesh::reportBudget.entries;

}  // namespace

void MeshPlay::advance(uint32_t ms, bool deviceMovedItself) {
    mesh_.advance(ms, focus_, deviceMovedItself);
    if (!stream_) return;
    const uint64_t now = mesh_.nowMs() * 1000;
    stream_->writeBefore(mesh_.log(), now);
    stream_->letGo(mesh_.log(), now, 2 * mesh_.air().longestAirtimeMicros(), keptEntries);
}

void MeshPlay::perform(const Action& action) {
    scenario::perform(device(), action);
    if (const auto* menu = std::get_if<MenuClicks>(&action)) advance(scripted::menuClicksDurationMs(menu->clicks), true);
}

void MeshPlay::streamLog(mesh::RadioLogStream::Write write) {
    stream_.emplace(names(), std::move(write));
    // A summary cell per node and span, some 8,000 in all, keeps the report's picture small.
    mesh_.log().summarised.maxSpans = std::clamp<std::size_t>(8000 / mesh_.size(), 1, 200);
}

void MeshPlay::finishLog() {
    if (stream_) stream_->finish(mesh_.log());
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

mesh::RadioTally MeshPlay::tally() const {
    const mesh::RadioLog& log = mesh_.log();
    mesh::RadioTally tally = log.letGo;
    for (const mesh::Transmission& t : log.transmissions) tally.count(t);
    for (const mesh::Reception& r : log.receptions) tally.count(r);
    return tally;
}

uint64_t MeshPlay::count(const RadioCount& count, const mesh::RadioTally& tally) const {
    using What = RadioCount::What;
    const auto ofNode = [&](const std::vector<uint64_t>& counts) {
        return count.node < counts.size() ? counts[count.node] : 0;
    };
    switch (count.what) {
    case What::Sent: return tally.sent;
    case What::SentBy: return ofNode(tally.sentBy);
    case What::HeardBy: return ofNode(tally.heardBy);
    case What::Lost: return tally.lost;
    case What::Collisions: return tally.collisions;
    case What::Dropped: return mesh_.log().drops.size();
    }
    return 0;
}

std::optional<std::string> MeshPlay::unmet(const ExpectRadio& expect) const {
    const mesh::RadioTally tally = this->tally();
    std::string message;
    for (const RadioCount& wanted : expect.counts) {
        const uint64_t actual = count(wanted, tally);
        if (actual == wanted.expected) continue;
        message += (message.empty() ? "radio: " : "; ") + wanted.label + " is " + std::to_string(actual) +
                   ", expected " + std::to_string(wanted.expected);
    }
    if (message.empty()) return std::nullopt;
    return message;
}

std::vector<std::string> MeshPlay::names() const {
    std::vector<std::string> result;
    for (uint32_t node = 0; node < mesh_.size(); ++node) result.push_back(mesh_.node(node).name);
    return result;
}

MeshOutcome MeshPlay::outcome() const {
    MeshOutcome result;
    result.names = names();
    for (uint32_t node = 0; node < mesh_.size(); ++node) result.kinds.push_back(mesh_.node(node).kind);
    result.log = mesh_.log();
    result.endMs = mesh_.nowMs();
    result.snapshotNodes = snapshotNodes_;
    result.dutyCycle = mesh_.dutyCycle();
    return result;
}

}  // namespace scenario
