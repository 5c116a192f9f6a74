#pragma once

#include <stdexcept>
#include <string>

namespace selftest {

// The first expectation that does not hold ends the whole run with its message.
[[noreturn]] inline void fail(const std::string& message) { throw std::runtime_error(message); }

inline void expect(bool holds, const char* message) {
    if (!holds) fail(message);
}

}  // namespace selftest
