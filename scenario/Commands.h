#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/Action.h"

// The commands: one row each, the bare word a scenario file uses for it ("reset"), what the window
// shows for it and where, and its shortcut. The compiler reads the words, the recorder writes them,
// and the window builds its command buttons and menu entries from the rows.
namespace scenario {

// Where the window offers a command.
enum class CommandPlace {
    Nowhere,      // scenario files and the page only
    DeviceMenu,   // the menu named after the app, before the captures
    SidebarTop,   // a button above the sidebar's pop-ups
    OptionsRow,   // a button in the row under the display
};

struct CommandRow {
    const char* word;
    Command command;
    const char* title;     // as the window shows it; empty when it does not
    CommandPlace place;
    const char* shortcut;  // portable key text ("Ctrl+R"), empty for none
};

std::span<const CommandRow> commandRows();
const CommandRow& commandRow(Command command);

const char* commandName(Command command);
std::optional<Command> commandNamed(std::string_view name);
std::vector<std::string> commandNames();

// A RESET begins the device anew: what keeps time or steps for it begins anew too.
bool isReset(const Action& action);

}  // namespace scenario
