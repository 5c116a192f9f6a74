#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The spelling of numbers, durations, switches and dates in scenario files.
namespace scenario {

// "250ms", "3s", "2min", "1h": a whole number and a unit; empty when malformed or above 2^32 - 1 ms.
std::optional<uint32_t> parseDuration(const std::string& text);
// The shortest exact spelling of ms in the units above.
std::string formatDuration(uint64_t ms);

// A whole number with an optional minus sign, within [low, high].
std::optional<int64_t> parseInteger(const std::string& text, int64_t low, int64_t high);

// "true" or "false".
std::optional<bool> parseBool(const std::string& text);

// A fixed-point number with up to three decimals, in thousandths ("123.4" -> 123400), within [low, high].
std::optional<int64_t> parseMilli(const std::string& text, int64_t low, int64_t high);

// Seconds since 1970 as a number, or a date "2026-07-01T00:00:00Z", within the 32-bit clock.
std::optional<uint32_t> parseUtc(const std::string& text);

}  // namespace scenario
