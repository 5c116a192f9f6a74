#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/screens/UIScreen.h"
#include "simulator/Simulator.h"

// The one vocabulary every front end speaks: scenario files, the window's tags, the recorder and
// the web page name keys, test events and pages with these words (a scenario's queries are in
// scenario/Query.h), so a name written
// today stays valid. The key codes are the device's own (device/screens/UIScreen.h); front ends
// take them from this table, never as numbers.
namespace names {

enum class Key : uint8_t { Up, Down, Left, Right, Enter, Menu };

struct KeyEntry {
    const char* name;
    Key key;
    uint8_t code;          // the device key code handed to Simulator::key
    const char* keyboard;  // the computer key that presses it in the window and the page, by its web name
};

// "menu" is the back key as Escape sends it: one MENU click through the key path.
inline constexpr KeyEntry keyTable[] = {
    {"up", Key::Up, static_cast<uint8_t>(keyUp), "ArrowUp"},
    {"down", Key::Down, static_cast<uint8_t>(keyDown), "ArrowDown"},
    {"left", Key::Left, static_cast<uint8_t>(keyLeft), "ArrowLeft"},
    {"right", Key::Right, static_cast<uint8_t>(keyRight), "ArrowRight"},
    {"enter", Key::Enter, static_cast<uint8_t>(keyEnter), "Enter"},
    {"menu", Key::Menu, static_cast<uint8_t>(keyBack), "Escape"},
};

constexpr uint8_t code(Key key) {
    for (const KeyEntry& entry : keyTable) {
        if (entry.key == key) return entry.code;
    }
    return 0;
}

std::optional<uint8_t> keyCode(std::string_view name);
// The name of a device key code, or nullptr for a code without one.
const char* keyName(uint8_t code);

// The test events by their scenario words (simulator/EventTable.h).
std::optional<Simulator::Event> eventNamed(std::string_view name);
const char* eventName(Simulator::Event event);
constexpr int eventCount = Simulator::NoiseUnknown + 1;

// A home page by the name its menu shows (any letter case) or by its number "0" to "12".
std::optional<int> pageNamed(std::string_view nameOrNumber);

// Words for the values of the `screen` and `lock-phase` queries; a lock phase word's index is
// the phase number of Simulator::lockPhase.
const char* screenName(const Simulator& simulator);
const char* lockPhaseName(int phase);

std::vector<std::string> keyNames();
std::vector<std::string> eventNames();
std::vector<std::string> pageNames();
std::vector<std::string> screenNames();
std::vector<std::string> lockPhaseNames();

// The candidate closest to word (edit distance, any letter case), or "" when none is close
// enough to be worth suggesting.
std::string nearest(std::string_view word, const std::vector<std::string>& candidates);

}  // namespace names
