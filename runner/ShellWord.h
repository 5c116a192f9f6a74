#pragma once

#include <string>

// A word as a POSIX shell reads it back as one argument, for commands a user pastes into a shell:
// as it is when it holds only characters no shell treats specially, else in single quotes (a
// quote inside written '\'').
namespace runner {

std::string shellWord(const std::string& word);

}  // namespace runner
