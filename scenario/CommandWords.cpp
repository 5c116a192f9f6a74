#include "scenario/CommandWords.h"

namespace scenario {

namespace {

struct CommandRow {
    const char* name;
    Command command;
};

constexpr CommandRow commandRows[] = {
    {"home", Command::Home},   {"splash", Command::Splash},           {"preview", Command::Preview},
    {"reset", Command::Reset}, {"demo-message", Command::DemoMessage}, {"stress-text", Command::StressText},
};

}  // namespace

const char* commandName(Command command) {
    for (const CommandRow& row : commandRows) {
        if (row.command == command) return row.name;
    }
    return "";
}

std::optional<Command> commandNamed(std::string_view name) {
    for (const CommandRow& row : commandRows) {
        if (row.name == name) return row.command;
    }
    return std::nullopt;
}

std::vector<std::string> commandNames() {
    std::vector<std::string> result;
    for (const CommandRow& row : commandRows) result.emplace_back(row.name);
    return result;
}

}  // namespace scenario
