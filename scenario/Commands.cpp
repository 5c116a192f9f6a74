#include "scenario/Commands.h"

#include <cstddef>
#include <iterator>

namespace scenario {

namespace {

constexpr CommandRow rows[] = {
    {"home", Command::Home, "", CommandPlace::Nowhere},
    {"splash", Command::Splash, "STARTANIMATION", CommandPlace::SidebarTop},
    {"preview", Command::Preview, "Preview", CommandPlace::OptionsRow},
    {"reset", Command::Reset, "RESET (Einstellungen erhalten)", CommandPlace::Nowhere},
    {"demo-message", Command::DemoMessage, "", CommandPlace::Nowhere},
    {"stress-text", Command::StressText, "", CommandPlace::Nowhere},
};

constexpr bool inCommandOrder() {
    for (size_t i = 0; i < std::size(rows); ++i) {
        if (rows[i].command != Command(i)) return false;
    }
    return true;
}
static_assert(inCommandOrder(), "a command finds its row by its value");

}  // namespace

std::span<const CommandRow> commandRows() { return rows; }

const CommandRow& commandRow(Command command) { return rows[size_t(command)]; }

const char* commandName(Command command) { return commandRow(command).word; }

std::optional<Command> commandNamed(std::string_view name) {
    for (const CommandRow& row : rows) {
        if (row.word == name) return row.command;
    }
    return std::nullopt;
}

std::vector<std::string> commandNames() {
    std::vector<std::string> result;
    for (const CommandRow& row : rows) result.emplace_back(row.word);
    return result;
}

bool isReset(const Action& action) {
    const auto* command = std::get_if<Command>(&action);
    return command && *command == Command::Reset;
}

}  // namespace scenario
