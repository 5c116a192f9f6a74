#pragma once

#include <stdexcept>
#include <string>

namespace selftest {

// The first expectation that does not hold ends the whole run with its message.
[[noreturn]] inline void fail(const std::string& message) { throw std::runtime_error(message); }

// A file of the run that could not be written, with the system's reason.
[[noreturn]] inline void failWrite(const std::string& path, const std::string& reason) {
    fail("Cannot write " + path + ": " + reason);
}

inline void expect(bool holds, const char* message) {
    if (!holds) fail(message);
}

}  // namespace selftest
