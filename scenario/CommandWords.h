#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/Action.h"

// The bare-word steps: "home", "splash", "preview", "reset", "demo-message", "stress-text". One row
// each, read by the compiler and written by the recorder.
namespace scenario {

const char* commandName(Command command);
std::optional<Command> commandNamed(std::string_view name);
std::vector<std::string> commandNames();

}  // namespace scenario
