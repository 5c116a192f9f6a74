#pragma once

#include <cstdint>
#include <string>

namespace selftest {

inline constexpr int frameBytes = 1024;

// SHA-256 of the raw 1024-byte frame as 64 lower-case hex digits.
std::string frameDigestHex(const uint8_t* frame);

}  // namespace selftest
