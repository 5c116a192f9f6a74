#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/Action.h"

// The commands: one row each, the bare word a scenario file uses for it ("reset"), and the title
// and place of its button in the window and the page. The compiler reads the words, the recorder
// writes them, and the window builds its command buttons from the rows (its menu commands and
// their shortcuts, RESET's among them, are the window's own table: desktop/kit/WindowCommands).
namespace scenario {

// Where the window offers a command.
enum class CommandPlace {
    Nowhere,      // no button in the window
    SidebarTop,   // a button above the sidebar's pop-ups
    OptionsRow,   // a button in the row under the display
};

struct CommandRow {
    const char* word;
    Command command;
    const char* title;     // as the window and the page show it; empty when they do not
    CommandPlace place;
};

std::span<const CommandRow> commandRows();
const CommandRow& commandRow(Command command);

const char* commandName(Command command);
std::optional<Command> commandNamed(std::string_view name);
std::vector<std::string> commandNames();

// A RESET begins the device anew: what keeps time or steps for it begins anew too.
bool isReset(const Action& action);

}  // namespace scenario
