#pragma once

#include <string>

namespace mesh {

// text as a JSON string literal, quotes included. Only the quote, the backslash and control
// characters are escaped; other bytes pass as they are, so what is read back is the same bytes.
std::string jsonString(const std::string& text);
// The same, appended to out: for writers of many lines, which reuse one buffer.
void appendJsonString(std::string& out, const std::string& text);

}  // namespace mesh
