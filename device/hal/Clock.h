#pragma once

#include <cstdint>

// Milliseconds since the simulated device started; every UI timer compares unsigned differences.
extern uint32_t simMillis;
// Simulated UTC seconds since 1970-01-01 00:00:00, the device's real-time clock.
extern uint32_t rtc_clock;

namespace kibbus {

constexpr uint32_t kStartMillis = 10000;       // simMillis when a simulator is built
constexpr uint32_t kStartUtc = 1782864000;     // 2026-07-01 00:00:00 UTC

// Seconds to add to utc for local time: 0 when zone is off, else 3600 or 7200
// by the European daylight-saving rule (switches at 01:00 UTC on the last Sundays
// of March and October).
int32_t offset(uint32_t utc, bool zone);

// utc plus its offset in 64 bits, so instants near the end of the 32-bit range do not wrap.
int64_t localSeconds(uint32_t utc, bool zone);

// One time step: simMillis += ms, and whole seconds of carryMs + ms go into rtc_clock;
// carryMs keeps the remainder (always below 1000 afterwards).
void advanceClocks(uint32_t ms, uint32_t& carryMs);

}  // namespace kibbus
