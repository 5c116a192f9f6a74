#pragma once

#include <optional>
#include <string>

#include "scenario/read/Compiler.h"

// Rules on a scenario file's text that hold before any YAML reader sees it. The window's reader
// (yaml-cpp) and the page's (the npm yaml package) read some corners of YAML differently, so
// whatever they could disagree on is refused here, once, with the same file:line:column message
// on both sides: a second document, a directive, a tag, an alias without its anchor, a NUL, an
// escaped surrogate, a tab used for indentation, and a quoted text continued on a line indented
// no further than its key.
namespace scenario {

// The first problem of text, or nothing when the YAML readers may have it.
std::optional<Diagnostic> checkYamlText(const std::string& text);

}  // namespace scenario
