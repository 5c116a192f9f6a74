#pragma once

#include <string>

namespace mesh {

// text as a JSON string literal, quotes included. The quote, the backslash and control characters
// are escaped and well-formed UTF-8 passes as it is; a byte that is not UTF-8 (a file in Latin-1,
// a cut-off name) becomes U+FFFD, so that every JSON reader takes the result.
std::string jsonString(const std::string& text);
// The same, appended to out: for writers of many lines, which reuse one buffer.
void appendJsonString(std::string& out, const std::string& text);

}  // namespace mesh
