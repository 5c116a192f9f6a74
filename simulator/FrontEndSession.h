#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "frame/Frame.h"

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

// The refresh rates every front end offers (the windows' pop-up and the page's), in their order,
// and the one each starts at.
inline constexpr int refreshRates[] = {1, 5, 15, 30, 60};
inline constexpr int defaultRefreshRate = 15;

// The frame a view showed last, so that it repaints only when a pixel changed: the front end's
// session keeps one, and each device's view in the mesh window its own.
struct ShownFrame {
    // True, and kept as the frame shown, when frame differs from the last one shown.
    bool changed(const uint8_t* frame) {
        if (shown && std::memcmp(frame, pixels.data(), pixels.size()) == 0) return false;
        std::memcpy(pixels.data(), frame, pixels.size());
        shown = true;
        return true;
    }
    // The next frame counts as changed, whatever it shows (a new device, a repaint asked for).
    void forget() { shown = false; }

    frame::Frame pixels{};
    bool shown = false;  // pixels holds a frame that was shown
};

// What each front end (the single window, the mesh window, the page) keeps between the person's
// clock and the device: the time carry, the paint throttle at the chosen refresh rate, and the
// frame last shown, so that an action is performed, then painted only when a pixel changed.
template <typename Time>
struct FrontEndSession {
    explicit FrontEndSession(Time perMillisecond) : perMillisecond(perMillisecond) {}

    // Time stood still until now (a start, a RESET, time held): none of it reaches the device.
    void restartClock(Time now) { lastTick = now; }
    void restart(Time now) { lastTick = lastPaint = now; }

    // The whole milliseconds since the last tick.
    uint32_t takeTime(Time now) { return takeWholeMilliseconds(lastTick, now, perMillisecond); }

    // True, and counted as painted, when a frame is due at refreshHz.
    bool paintDue(Time now, double refreshHz) {
        if (double(now - lastPaint) < double(perMillisecond) * 1000.0 / refreshHz) return false;
        lastPaint = now;
        return true;
    }

    bool frameChanged(const uint8_t* frame) { return lastFrame.changed(frame); }
    void forgetFrame() { lastFrame.forget(); }

    Time perMillisecond;
    Time lastTick{};
    Time lastPaint{};
    ShownFrame lastFrame;
};
