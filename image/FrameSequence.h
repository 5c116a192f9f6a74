#pragma once

#include <cstdint>
#include <vector>

#include "frame/Frame.h"

// The display as an animation: the frames a capture saw, each with how long it stayed, on
// simulated time. Frames are keyed by milliseconds since the capture started.
//
// Timing in the animation's centiseconds:
// - every frame starts at its own time rounded to the nearest centisecond, so each delay carries
//   the rounding remainder of the ones before it and the delays add up to the capture's length
//   rounded to a centisecond;
// - no frame lasts less than 2 cs (browsers stretch shorter delays to a tenth of a second). A frame
//   that would be shorter gives way to the picture after it, which starts at the short frame's start;
//   the last frame, having nothing after it, starts early enough to last 2 cs, and the frame before
//   it gives way if that leaves it too short. Captures shorter than 2 cs become one frame of 2 cs;
// - a frame equal to the one before it only lengthens that one.
class FrameSequence {
public:
    using Frame = frame::Frame;

    struct Timed {
        Frame pixels;
        int delayCs = 0;
    };

    static constexpr int minimumDelayCs = 2;

    // The frame on the display from ms on; earlier times than the last one offered count as the last.
    void show(const uint8_t* frame, uint64_t ms);

    // The frames with their delays for a capture that ended at endMs; empty when nothing was shown.
    std::vector<Timed> finish(uint64_t endMs) const;

private:
    struct Start {
        Frame pixels;
        int64_t cs = 0;
    };

    static void lengthenLastFrame(std::vector<Start>& starts, int64_t end);

    std::vector<Start> frames_;
    uint64_t lastMs_ = 0;
};
