#include "image/FrameSequence.h"

#include <algorithm>
#include <cstring>

namespace {

int64_t nearestCentisecond(uint64_t ms) {
    return int64_t((ms + 5) / 10);
}

}  // namespace

void FrameSequence::show(const uint8_t* frame, uint64_t ms) {
    lastMs_ = std::max(lastMs_, ms);
    const int64_t cs = nearestCentisecond(lastMs_);
    if (!frames_.empty() && cs - frames_.back().cs < minimumDelayCs) {
        // Too short to be shown on its own: the newer picture takes over its time.
        std::memcpy(frames_.back().pixels.data(), frame, frames_.back().pixels.size());
    } else {
        Start start;
        std::memcpy(start.pixels.data(), frame, start.pixels.size());
        start.cs = cs;
        frames_.push_back(start);
    }
    const size_t n = frames_.size();
    if (n >= 2 && frames_[n - 1].pixels == frames_[n - 2].pixels) frames_.pop_back();
}

void FrameSequence::lengthenLastFrame(std::vector<Start>& starts, int64_t end) {
    Start last = starts.back();
    starts.pop_back();
    last.cs = end - minimumDelayCs;
    // The frame before gives way when what is left of it is too short, or when it shows the same.
    while (!starts.empty() &&
           (last.cs - starts.back().cs < minimumDelayCs || starts.back().pixels == last.pixels)) {
        last.cs = starts.back().cs;
        starts.pop_back();
    }
    starts.push_back(last);
}

std::vector<FrameSequence::Timed> FrameSequence::finish(uint64_t endMs) const {
    std::vector<Start> starts = frames_;
    if (starts.empty()) return {};
    const int64_t end = std::max(nearestCentisecond(std::max(endMs, lastMs_)), starts.back().cs);
    if (starts.size() > 1 && end - starts.back().cs < minimumDelayCs) lengthenLastFrame(starts, end);
    std::vector<Timed> result;
    result.reserve(starts.size());
    for (size_t i = 0; i < starts.size(); ++i) {
        const int64_t until = i + 1 < starts.size() ? starts[i + 1].cs : end;
        // Only a capture shorter than the minimum has a frame this short.
        result.push_back({starts[i].pixels, int(std::max<int64_t>(until - starts[i].cs, minimumDelayCs))});
    }
    return result;
}
