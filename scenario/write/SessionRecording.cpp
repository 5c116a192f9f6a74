#include "scenario/write/SessionRecording.h"

#include "scenario/write/ActionText.h"
#include "scenario/Scalars.h"
#include "scenario/Scenario.h"

#include "simulator/Names.h"
#include "simulator/Simulator.h"

#include <algorithm>

namespace scenario {

namespace {

std::string flag(bool on) { return on ? "true" : "false"; }

}  // namespace

RecordedStart startOf(const Simulator& device) {
    return {device.utc(), device.luxembourg(), device.soundEnabled(), device.animations()};
}

SessionRecording::SessionRecording(std::string name, RecordedStart start) : name_(std::move(name)), start_(start) {}

SessionRecording SessionRecording::resuming(std::string text, uint64_t fromMs) {
    SessionRecording session(std::string(), RecordedStart{});
    session.resumed_ = std::move(text);
    session.resumedMs_ = fromMs;
    session.readyAt_ = fromMs;
    return session;
}

void SessionRecording::key(uint64_t ms, uint8_t code) {
    ms = std::max(ms, readyAt_);
    steps_.push_back({ms, code, {}});
    readyAt_ = ms + keySpacingMs;
}

void SessionRecording::step(uint64_t ms, std::string text) {
    ms = std::max(ms, readyAt_);
    steps_.push_back({ms, -1, std::move(text)});
    readyAt_ = ms;
}

void SessionRecording::action(uint64_t ms, const Action& action) {
    if (const auto* keys = std::get_if<Keys>(&action)) {
        for (uint8_t code : keys->codes) key(ms, code);
        return;
    }
    step(ms, stepText(action));
}

void SessionRecording::snapshot(uint64_t ms, const std::string& name) { step(ms, "snapshot: " + name); }

void SessionRecording::renameSnapshot(const std::string& from, const std::string& to) {
    for (Input& input : steps_) {
        if (input.key < 0 && input.text == "snapshot: " + from) input.text = "snapshot: " + to;
    }
}

std::optional<std::string> SessionRecording::yaml(uint64_t endMs) const {
    const bool possible = endMs <= limits::maxTotalMs &&
                          std::all_of(steps_.begin(), steps_.end(), [](const Input& input) { return input.ms <= limits::maxTotalMs; });
    if (!possible) return std::nullopt;
    // Steps is the file's last section: a resumed session's steps go on below the text's.
    std::string out = resumed_ ? *resumed_ : header();
    uint64_t now = resumedMs_;  // where the replay's clock stands
    std::vector<uint8_t> keys;
    const auto flushKeys = [&] {
        if (!keys.empty()) out += "  - " + stepText(Keys{keys}) + "\n";
        keys.clear();
    };
    const auto waitUntil = [&](uint64_t ms) {
        if (ms <= now) return;
        flushKeys();
        for (uint64_t left = ms - now; left > 0;) {
            const uint64_t part = std::min(left, uint64_t(limits::maxWaitMs));
            out += "  - wait: " + formatDuration(part) + "\n";
            left -= part;
        }
        now = ms;
    };
    for (const Input& input : steps_) {
        waitUntil(input.ms);
        if (input.key >= 0) {
            keys.push_back(uint8_t(input.key));
            now = input.ms + keySpacingMs;
            continue;
        }
        flushKeys();
        out += "  - " + input.text + "\n";
    }
    waitUntil(endMs);
    flushKeys();
    // Nothing happened yet (a reload right after a RESET while paused): still a file that plays.
    if (!resumed_ && steps_.empty() && endMs == 0) out += "  - wait: 0ms\n";
    return out;
}

std::string SessionRecording::header() const {
    std::string out = "# Recorded in the " + std::string(Simulator::appName()) + " window. Replay: varnel-simulator --run <this file>\n";
    if (!name_.empty()) out += "name: " + yamlScalar(name_) + "\n";
    out += "version: 1\n";
    out += meshSection_;
    out += "start:\n";
    out += "  utc: " + std::to_string(start_.utc) + "\n";
    out += "  luxembourg: " + flag(start_.luxembourg) + "\n";
    out += "  sound: " + flag(start_.sound) + "\n";
    out += "  animations: " + flag(start_.animations) + "\n";
    if (start_.splash) out += "  boot: splash\n";  // recording starts with a RESET
    out += "tick: " + std::to_string(tickMs) + "ms\n";
    out += "steps:\n";
    return out;
}

}  // namespace scenario
