#pragma once

#include <optional>
#include <string>

#include "scenario/Document.h"
#include "scenario/Scenario.h"

namespace scenario {

// One step a file may name, and the function that reads its value with Reader's help: the action,
// or nothing after leaving a message for each mistake.
template <class Reader>
struct StepRow {
    const char* name;
    std::optional<StepAction> (*read)(Reader& reader, const std::string& step, const Node& value);
};

}  // namespace scenario
