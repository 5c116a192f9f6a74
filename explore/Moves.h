#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scenario/Scenario.h"

// What the exploration tries from every screen: one scenario step each, played exactly as --run
// plays its line, so that a screen's path replays to the same frame.
namespace explore {

struct Move {
    enum class Kind {
        Device,     // the device's own inputs and time: keys, MENU, RESET, waits
        Reception,  // a message received, with its evidence: from any screen
        Setup,      // what the lab changes around the device (test events, send failures, settings,
                    // the preview): from the start, as a scenario's first steps do
    };
    std::string text;  // the scenario line without "- ", as stepText writes it
    scenario::StepAction step;
    Kind kind = Kind::Device;
};

// The moves in the order they are tried (the order fixes which path is a screen's shortest).
const std::vector<Move>& moves();

// Tried after those: the reply to the device's own last Quick TX send, on its channel with every
// piece of evidence; nothing before the first send or when it went to the channel the
// receptions above use.
std::optional<Move> replyTo(const Simulator& device);

// True for the move that RESET is: the dead-end check asks whether the device gets home without it.
bool isReset(const Move& move);

}  // namespace explore
