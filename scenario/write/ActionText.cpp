#include "scenario/write/ActionText.h"

#include "scenario/Commands.h"
#include "scenario/Scalars.h"
#include "simulator/Names.h"

#include <algorithm>

namespace scenario {

namespace {

std::string flag(bool on) { return on ? "true" : "false"; }

std::string keyName(uint8_t code) {
    const char* known = names::keyName(code);
    return known ? std::string(known) : std::to_string(code);
}

// Keys that follow each other at the runner's spacing, as one step: "right", "[right, enter]",
// "{name: down, times: 3}" (three or more of one key).
std::string keyList(const std::vector<uint8_t>& codes) {
    if (codes.size() == 1) return keyName(codes[0]);
    if (codes.size() >= 3 && std::all_of(codes.begin(), codes.end(), [&](uint8_t c) { return c == codes[0]; }))
        return "{name: " + keyName(codes[0]) + ", times: " + std::to_string(codes.size()) + "}";
    std::string list;
    for (uint8_t code : codes) list += (list.empty() ? "[" : ", ") + keyName(code);
    return list + "]";
}


std::string write(const Keys& keys) { return "key: " + keyList(keys.codes); }
std::string write(const MenuClicks& menu) { return "menu: " + std::to_string(menu.clicks); }
std::string write(const MenuLevel& level) { return std::string("menu-level: ") + (level.pressed ? "pressed" : "released"); }
std::string write(const Event& event) { return std::string("event: ") + names::eventName(event.event); }

std::string write(const Receive& receive) {
    return "receive: " + FlowMap()
                             .add("channel", yamlScalar(receive.channel))
                             .add("from", yamlScalar(receive.from))
                             .add("text", yamlScalar(receive.text))
                             .add("authenticated", flag(receive.authenticated))
                             .add("transport", flag(receive.transport))
                             .add("query", flag(receive.query))
                             .text();
}

std::string write(const Channel& channel) {
    return "channel: " + FlowMap().add("slot", std::to_string(channel.slot)).add("name", yamlScalar(channel.name)).text();
}

std::string write(const Noise& noise) { return "noise: " + std::to_string(noise.dbm); }

std::string write(const Motion& motion) {
    FlowMap map;
    map.add("fix", flag(motion.fix));
    if (motion.courseMilliDeg >= 0) map.add("course", decimalText(motion.courseMilliDeg));
    if (motion.speedMilliKnots >= 0) map.add("speed", decimalText(motion.speedMilliKnots));
    if (motion.ageMs > 0) map.add("age", formatDuration(motion.ageMs));
    return "motion: " + map.text();
}

std::string write(const TxFailure& failure) { return "tx-failure: " + flag(failure.fail); }
std::string write(const Page& page) { return "page: " + yamlScalar(Simulator::pageName(page.index)); }
std::string write(Command command) { return commandName(command); }

std::string write(const Settings& settings) {
    FlowMap map;
    if (settings.utc) map.add("utc", std::to_string(*settings.utc));
    if (settings.luxembourg) map.add("luxembourg", flag(*settings.luxembourg));
    if (settings.sound) map.add("sound", flag(*settings.sound));
    if (settings.animations) map.add("animations", flag(*settings.animations));
    return "set: " + map.text();
}

}  // namespace

std::string decimalText(int64_t thousandths) {
    const uint64_t size = thousandths < 0 ? 0 - static_cast<uint64_t>(thousandths) : static_cast<uint64_t>(thousandths);
    std::string text = (thousandths < 0 ? "-" : "") + std::to_string(size / 1000);
    if (size % 1000 == 0) return text;
    std::string decimals = std::to_string(1000 + size % 1000).substr(1);
    while (decimals.back() == '0') decimals.pop_back();
    return text + "." + decimals;
}

FlowMap& FlowMap::add(const char* key, const std::string& value) {
    text_ += (text_.empty() ? "{" : ", ") + std::string(key) + ": " + value;
    return *this;
}

std::string stepText(const Action& action) {
    return std::visit([](const auto& alternative) { return write(alternative); }, action);
}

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

}  // namespace scenario
