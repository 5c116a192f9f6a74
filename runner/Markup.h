#pragma once

#include <string>

namespace runner {

// Text made safe inside HTML and XML elements and attributes: the five special characters as
// entities, control characters and broken UTF-8 (a scenario file may hold anything) as "?".
std::string escapeMarkup(const std::string& text);

}  // namespace runner
