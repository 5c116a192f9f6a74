#pragma once

#include <cstdint>

#include "simulator/Names.h"
#include "simulator/ScriptedInput.h"
#include "simulator/Simulator.h"

namespace driving {

constexpr uint8_t keyEnter = names::code(names::Key::Enter);
constexpr uint8_t keyMenu = names::code(names::Key::Menu);
constexpr uint8_t keyDown = names::code(names::Key::Down);
constexpr uint8_t keyRight = names::code(names::Key::Right);
constexpr int messagesPage = 6;

// The shared scripted input, under the names these tests use.
using scripted::doubleMenu;
using scripted::openTx;
using scripted::tripleMenu;

}  // namespace driving
