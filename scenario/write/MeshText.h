#pragma once

#include <string>

#include "mesh/MeshSetup.h"
#include "scenario/MeshSteps.h"

// A mesh as the lines of a scenario file that the reader takes back as the same mesh: a recording
// made in the mesh window writes its setup and its mesh steps with these.
namespace scenario {

// The `mesh:` section, ending in a newline; values the reader rounds to thousandths are written so.
std::string meshSectionText(const mesh::MeshSetup& setup);

// A mesh step without its "- ": "on: Anna", "move: {node: Ben, to: [900, 0]}", "switch-off: Hill".
std::string meshStepText(const OnNode& on, const mesh::MeshSetup& setup);
std::string meshStepText(const MoveNode& move, const mesh::MeshSetup& setup);
std::string meshStepText(const SwitchNode& change, const mesh::MeshSetup& setup);

}  // namespace scenario
