#include "scenario/SessionRecording.h"

#include "scenario/Scenario.h"

#include "simulator/Names.h"
#include "simulator/Simulator.h"

#include <algorithm>

namespace scenario {

namespace {

std::string flag(bool on) { return on ? "true" : "false"; }

// Keys that follow each other at the runner's spacing, as one step: "right", "[right, enter]",
// "{name: down, times: 3}" (three or more of one key).
std::string keyList(const std::vector<uint8_t>& codes) {
    const auto name = [](uint8_t code) {
        const char* known = names::keyName(code);
        return known ? std::string(known) : std::to_string(code);
    };
    if (codes.size() == 1) return name(codes[0]);
    if (codes.size() >= 3 && std::all_of(codes.begin(), codes.end(), [&](uint8_t c) { return c == codes[0]; }))
        return "{name: " + name(codes[0]) + ", times: " + std::to_string(codes.size()) + "}";
    std::string list;
    for (uint8_t code : codes) list += (list.empty() ? "[" : ", ") + name(code);
    return list + "]";
}

}  // namespace

std::string yamlScalar(const std::string& text) {
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.';
    });
    if (plain && !(text[0] >= '0' && text[0] <= '9') && text[0] != '-' && text[0] != '.') return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string eventStep(int event) { return std::string("event: ") + names::eventName(Simulator::Event(event)); }

std::string pageStep(int page) { return "page: " + yamlScalar(Simulator::pageName(page)); }

std::string settingStep(const char* setting, const std::string& value) {
    return std::string("set: {") + setting + ": " + value + "}";
}

std::string formatWait(uint64_t ms) {
    struct Unit {
        uint64_t ms;
        const char* name;
    };
    constexpr Unit units[] = {{3'600'000, "h"}, {60'000, "min"}, {1000, "s"}};
    for (const Unit& unit : units) {
        if (ms % unit.ms == 0) return std::to_string(ms / unit.ms) + unit.name;
    }
    return std::to_string(ms) + "ms";
}

SessionRecording::SessionRecording(std::string name, RecordedStart start) : name_(std::move(name)), start_(start) {}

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

void SessionRecording::snapshot(uint64_t ms, const std::string& name) { step(ms, "snapshot: " + name); }

void SessionRecording::renameSnapshot(const std::string& from, const std::string& to) {
    for (Input& input : steps_) {
        if (input.key < 0 && input.text == "snapshot: " + from) input.text = "snapshot: " + to;
    }
}

std::string SessionRecording::yaml(uint64_t endMs) const {
    std::string out = "# Recorded in the " + std::string(Simulator::appName()) + " window. Replay: varnel-simulator --run <this file>\n";
    if (!name_.empty()) out += "name: " + yamlScalar(name_) + "\n";
    out += "version: 1\n";
    out += "start:\n";
    out += "  utc: " + std::to_string(start_.utc) + "\n";
    out += "  luxembourg: " + flag(start_.luxembourg) + "\n";
    out += "  sound: " + flag(start_.sound) + "\n";
    out += "  animations: " + flag(start_.animations) + "\n";
    out += "  boot: splash\n";  // recording starts with a RESET
    out += "tick: " + std::to_string(tickMs) + "ms\n";
    out += "steps:\n";

    uint64_t now = 0;  // where the replay's clock stands
    std::vector<uint8_t> keys;
    const auto flushKeys = [&] {
        if (!keys.empty()) out += "  - key: " + keyList(keys) + "\n";
        keys.clear();
    };
    const auto waitUntil = [&](uint64_t ms) {
        if (ms <= now) return;
        flushKeys();
        for (uint64_t left = ms - now; left > 0;) {
            const uint64_t part = std::min(left, uint64_t(limits::maxWaitMs));
            out += "  - wait: " + formatWait(part) + "\n";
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
    return out;
}

}  // namespace scenario
