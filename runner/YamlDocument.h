#pragma once

#include <optional>
#include <string>

#include "scenario/read/Compiler.h"
#include "scenario/Document.h"

// Reads a scenario file's YAML into the shared document tree.
namespace runner {

struct ParsedYaml {
    scenario::Node root;
    std::optional<scenario::Diagnostic> error;  // a syntax error or a document beyond the limits
};

ParsedYaml parseYaml(const std::string& text);

}  // namespace runner
