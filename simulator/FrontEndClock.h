#pragma once

#include <cstdint>

// How every front end's clock hands time to the device: whole milliseconds. Of the time between
// last and now, the whole milliseconds are taken and last moves on by exactly those, so the part
// of a millisecond left over carries into the next tick and no time is lost or counted twice.
// The window counts steady-clock nanoseconds, the page the browser's fractional milliseconds.
constexpr int64_t nanosecondsPerMillisecond = 1'000'000;

template <typename Time>
uint32_t takeWholeMilliseconds(Time& last, Time now, Time perMillisecond) {
    if (!(now > last)) return 0;
    const auto ms = static_cast<int64_t>((now - last) / perMillisecond);
    last += static_cast<Time>(ms) * perMillisecond;
    return static_cast<uint32_t>(ms);
}
