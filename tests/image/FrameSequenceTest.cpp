/*
 * Feeds pictures with millisecond times into a FrameSequence and checks the centisecond delays
 * that finish() returns. run() calls show() once per change in list order, then finish() once, and
 * a picture is known by its first byte, so a result reads as a list of names and delays. One test
 * compares such lists with worked cases, the other checks general rules on random captures.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "image/FrameSequence.h"

namespace {

// A picture told apart by its first byte.
FrameSequence::Frame picture(char name) {
    // The rest stays zero, so two pictures with the same name are equal byte for byte, which the
    // merging cases rely on.
    FrameSequence::Frame frame{};
    frame[0] = uint8_t(name);
    return frame;
}

struct Shown {
    char name;
    uint64_t ms;
};

struct Expected {
    char name;
    int delayCs;
};

std::vector<Expected> run(const std::vector<Shown>& shown, uint64_t endMs) {
    FrameSequence sequence;
    for (const Shown& s : shown) sequence.show(picture(s.name).data(), s.ms);
    std::vector<Expected> result;
    for (const FrameSequence::Timed& t : sequence.finish(endMs)) result.push_back({char(t.pixels[0]), t.delayCs});
    return result;
}

// Gives text such as "A:10 B:15 C:15 ", so one comparison covers order, names and delays, and a
// failure prints both lists.
std::string describe(const std::vector<Expected>& frames) {
    std::string text;
    for (const Expected& f : frames) text += std::string(1, f.name) + ":" + std::to_string(f.delayCs) + " ";
    return text;
}

TEST(FrameSequence, DelaysFollowSimulatedTime) {
    struct Case {
        const char* name;
        std::vector<Shown> shown;
        uint64_t endMs;
        std::vector<Expected> expected;
    };
    // The expected delays are differences between change times rounded to centiseconds. Changes at
    // 24, 46 and 67 ms and the end at 89 ms round to 2, 5, 7 and 9, which gives 2, 3, 2, 2. In the
    // 60 Hz case B would run from 2 to 3, too short, so C starts at 2 and lasts until 5.
    const Case cases[] = {
        {"whole centiseconds", {{'A', 0}, {'B', 100}, {'C', 250}}, 400, {{'A', 10}, {'B', 15}, {'C', 15}}},
        // 24, 22, 21 and 22 ms each round to 2 cs, yet together they last 9 cs.
        {"rounding remainder carries over", {{'A', 0}, {'B', 24}, {'C', 46}, {'D', 67}}, 89,
         {{'A', 2}, {'B', 3}, {'C', 2}, {'D', 2}}},
        {"60 Hz animation: frames under 2 cs give way to the next picture",
         {{'A', 0}, {'B', 16}, {'C', 33}, {'D', 50}, {'E', 66}, {'F', 83}}, 100,
         {{'A', 2}, {'C', 3}, {'D', 2}, {'F', 3}}},
        {"identical frames only lengthen the first", {{'A', 0}, {'A', 500}, {'B', 1000}}, 2000, {{'A', 100}, {'B', 100}}},
        {"a flicker shorter than 2 cs disappears", {{'A', 0}, {'B', 1000}, {'A', 1005}}, 2000, {{'A', 200}}},
        {"a short last frame starts early", {{'A', 0}, {'B', 1000}, {'C', 1995}}, 2000, {{'A', 100}, {'B', 98}, {'C', 2}}},
        {"a short last frame pushes out a short predecessor", {{'A', 0}, {'B', 1000}, {'C', 1025}}, 1030,
         {{'A', 100}, {'C', 3}}},
        {"a short last frame merges into an equal predecessor", {{'A', 0}, {'B', 1000}, {'A', 1020}}, 1030,
         {{'A', 103}}},
        {"changes at the same instant: the last one counts", {{'A', 0}, {'B', 0}}, 500, {{'B', 50}}},
        {"a time earlier than the last counts as the last", {{'A', 0}, {'B', 500}, {'C', 300}}, 1000, {{'A', 50}, {'C', 50}}},
        {"the end before the last change counts as the last change", {{'A', 0}, {'B', 500}}, 100, {{'A', 48}, {'B', 2}}},
        {"a capture shorter than 2 cs is one frame of 2 cs", {{'A', 0}}, 5, {{'A', 2}}},
        {"nothing shown, nothing to write", {}, 1000, {}},
    };
    for (const Case& c : cases) {
        const std::vector<Expected> got = run(c.shown, c.endMs);
        EXPECT_EQ(describe(got), describe(c.expected)) << c.name;
    }
}

// Any sequence of changes: the delays add up to the capture's rounded length, none is below
// the minimum, and no two neighbours show the same picture.
TEST(FrameSequence, RandomCapturesKeepTheirLengthAndTheMinimum) {
    // The fixed seed repeats the same 500 captures on every run, so a reported round number can be
    // reproduced.
    std::mt19937 random(20260701);
    for (int round = 0; round < 500; ++round) {
        FrameSequence sequence;
        uint64_t ms = 0;
        const int changes = 1 + int(random() % 60);
        for (int i = 0; i < changes; ++i) {
            sequence.show(picture(char('A' + random() % 3)).data(), ms);
            // About one step in four may last up to 2999 ms; the others take 0 to 39 ms, so
            // changes at the same instant and frames under 2 cs turn up often.
            ms += random() % 4 == 0 ? random() % 3000 : random() % 40;
        }
        const uint64_t endMs = ms + random() % 50;
        const std::vector<FrameSequence::Timed> frames = sequence.finish(endMs);
        ASSERT_FALSE(frames.empty());
        int total = 0;
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_GE(frames[i].delayCs, FrameSequence::minimumDelayCs) << "round " << round << " frame " << i;
            if (i > 0) {
                EXPECT_NE(frames[i].pixels, frames[i - 1].pixels) << "round " << round << " frame " << i;
            }
            total += frames[i].delayCs;
        }
        // The first change is at 0 ms, so endMs is the whole length. Adding 5 rounds halves up:
        // 1025 ms gives 103. A length of 14 ms gives 1, which the minimum raises to 2.
        const int rounded = int((endMs + 5) / 10);
        EXPECT_EQ(total, std::max(rounded, FrameSequence::minimumDelayCs)) << "round " << round;
    }
}

}  // namespace
