// The time axis of the radio timelines: round steps, labelled in the unit that fits them.
#include <gtest/gtest.h>

#include <string>

#include "mesh/TimelineTicks.h"

namespace {

constexpr uint64_t second = 1'000'000;

std::string labels(uint64_t from, uint64_t to, int maxTicks) {
    std::string text;
    for (const mesh::TimelineTick& tick : mesh::timelineTicks(from, to, maxTicks)) text += (text.empty() ? "" : " | ") + tick.label;
    return text;
}

TEST(TimelineTicks, RoundStepsInTheFittingUnitForSpansFromMillisecondsToHours) {
    struct Case {
        uint64_t from, to;
        int maxTicks;
        const char* expected;
    };
    const Case cases[] = {
        {0, 10'000, 6, "0 ms | 2 ms | 4 ms | 6 ms | 8 ms | 10 ms"},
        {0, 1'000, 3, "0.0 ms | 0.5 ms | 1.0 ms"},
        {0, 400'000, 10, "0.00 s | 0.05 s | 0.10 s | 0.15 s | 0.20 s | 0.25 s | 0.30 s | 0.35 s | 0.40 s"},
        {0, 3 * second, 10, "0.0 s | 0.5 s | 1.0 s | 1.5 s | 2.0 s | 2.5 s | 3.0 s"},
        {31'200'000, 34'100'000, 10, "31.5 s | 32.0 s | 32.5 s | 33.0 s | 33.5 s | 34.0 s"},
        {0, 65 * second, 10, "0 s | 10 s | 20 s | 30 s | 40 s | 50 s | 60 s"},
        {0, 65 * second, 4, "0 s | 50 s"},
        {0, 3600 * second, 10, "0 min | 10 min | 20 min | 30 min | 40 min | 50 min | 60 min"},
        {0, 8 * 3600 * second, 10, "0 h | 1 h | 2 h | 3 h | 4 h | 5 h | 6 h | 7 h | 8 h"},
        {0, 100 * 3600 * second, 5, "0 h | 50 h | 100 h"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(labels(c.from, c.to, c.maxTicks), c.expected) << c.from << " to " << c.to << " in " << c.maxTicks;
    }
}

// However wide or narrow the axis, the marks stay within their count and on whole steps, and an
// axis with room for five has at least one.
TEST(TimelineTicks, NeverMoreMarksThanAskedForOverAnySpan) {
    for (uint64_t span = 1; span < 200 * 3600 * second; span = span * 3 + 7) {
        for (const int maxTicks : {2, 5, 12}) {
            const auto ticks = mesh::timelineTicks(span / 3, span / 3 + span, maxTicks);
            EXPECT_LE(static_cast<int>(ticks.size()), maxTicks) << span;
            if (maxTicks >= 5) {
                EXPECT_FALSE(ticks.empty()) << span;  // no step is wider than a third of the span
            }
            if (ticks.size() >= 2) {
                const uint64_t step = ticks[1].micros - ticks[0].micros;
                EXPECT_EQ(ticks[0].micros % step, 0u) << span;
            }
        }
    }
}

}  // namespace
