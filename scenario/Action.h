#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "simulator/Simulator.h"

// What a person does to one device, whichever front end it comes through: the window's buttons
// and keys, the page, a recording, a scenario step. Every front end builds one of these and hands
// it to perform(); the recorder writes it with stepText() and the compiler reads it back.
namespace scenario {

struct Keys {
    std::vector<uint8_t> codes;
    bool operator==(const Keys&) const = default;
};
struct MenuClicks {
    int clicks;
    bool operator==(const MenuClicks&) const = default;
};
struct MenuLevel {
    bool pressed;
    bool operator==(const MenuLevel&) const = default;
};
struct Event {
    Simulator::Event event;
    bool operator==(const Event&) const = default;
};
struct Receive {
    std::string channel, from, text;
    bool authenticated = false, transport = false, query = false;
    bool operator==(const Receive&) const = default;
};
struct Channel {
    uint32_t slot;
    std::string name;
    bool operator==(const Channel&) const = default;
};
struct Noise {
    int dbm;
    bool operator==(const Noise&) const = default;
};
struct Motion {
    bool fix = false;
    int64_t courseMilliDeg = -1;
    int64_t speedMilliKnots = -1;
    uint32_t ageMs = 0;
    bool operator==(const Motion&) const = default;
};
struct TxFailure {
    bool fail;
    bool operator==(const TxFailure&) const = default;
};
struct Page {
    int index;
    bool operator==(const Page&) const = default;
};
enum class Command { Home, Splash, Preview, Reset, DemoMessage, StressText };
struct Settings {
    std::optional<uint32_t> utc = std::nullopt;  // each one given is changed
    std::optional<bool> sound = std::nullopt, luxembourg = std::nullopt, animations = std::nullopt;
    bool operator==(const Settings&) const = default;
};

using Action = std::variant<Keys, MenuClicks, MenuLevel, Event, Receive, Channel, Noise, Motion, TxFailure, Page,
                            Command, Settings>;

// Does the action on the device at once: keys follow each other without time between them, and
// MENU clicks take their own simulated time. Drawing the frame is left to the caller.
void perform(Simulator& device, const Action& action);

}  // namespace scenario
