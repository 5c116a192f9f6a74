#include <gtest/gtest.h>

#include <vector>

#include "device/hal/Clock.h"

namespace {

TEST(LuxembourgOffset, FollowsTheEuropeanSwitchesAtOneUtc) {
    struct Case {
        uint32_t utc;
        bool zone;
        int32_t offset;
        const char* when;
    };
    const Case cases[] = {
        {1767225600, true, 3600, "2026-01-01 00:00:00"},
        {1782864000, true, 7200, "2026-07-01 00:00:00"},
        {1774745999, true, 3600, "2026-03-29 00:59:59, last second of winter time"},
        {1774746000, true, 7200, "2026-03-29 01:00:00, first second of summer time"},
        {1792889999, true, 7200, "2026-10-25 00:59:59, last second of summer time"},
        {1792890000, true, 3600, "2026-10-25 01:00:00, first second of winter time"},
        {1798761599, true, 3600, "2026-12-31 23:59:59"},
        {1837645199, true, 3600, "2028-03-26 00:59:59, leap year"},
        {1837645200, true, 7200, "2028-03-26 01:00:00, leap year"},
        {1856393999, true, 7200, "2028-10-29 00:59:59, leap year"},
        {1856394000, true, 3600, "2028-10-29 01:00:00, leap year"},
        {1711846800 - 1, true, 3600, "2024-03-31 00:59:59, leap day moves the switch to the 31st"},
        {1711846800, true, 7200, "2024-03-31 01:00:00, leap day moves the switch to the 31st"},
        {1982797200 - 1, true, 7200, "2032-10-31 00:59:59, leap day moves the switch to the 31st"},
        {1982797200, true, 3600, "2032-10-31 01:00:00, leap day moves the switch to the 31st"},
        {954032400 - 1, true, 3600, "2000-03-26 00:59:59, leap century"},
        {954032400, true, 7200, "2000-03-26 01:00:00, leap century"},
        {4109878800 - 1, true, 3600, "2100-03-28 00:59:59, century without leap day"},
        {4109878800, true, 7200, "2100-03-28 01:00:00, century without leap day"},
        {4128627600 - 1, true, 7200, "2100-10-31 00:59:59, century without leap day"},
        {4128627600, true, 3600, "2100-10-31 01:00:00, century without leap day"},
        {0, true, 3600, "1970-01-01 00:00:00"},
        {4294967295, true, 3600, "2106-02-07 06:28:15, last 32-bit second"},
        {1782864000, false, 0, "2026-07-01 in UTC"},
        {1767225600, false, 0, "2026-01-01 in UTC"},
        {4294967295, false, 0, "last 32-bit second in UTC"},
    };
    for (const Case& c : cases) EXPECT_EQ(kibbus::offset(c.utc, c.zone), c.offset) << c.when;
}

TEST(LuxembourgOffset, LocalSecondsDoNotWrapAtTheEndOfTheRange) {
    EXPECT_EQ(kibbus::localSeconds(4294967295u, true), int64_t{4294967295} + 3600);
    EXPECT_EQ(kibbus::localSeconds(4294967295u, false), int64_t{4294967295});
    EXPECT_EQ(kibbus::localSeconds(1782864000u, true), int64_t{1782864000} + 7200);
}

TEST(ClockStep, CarriesWholeSecondsAndKeepsTheRest) {
    struct Case {
        const char* name;
        uint32_t carryBefore;
        std::vector<uint32_t> steps;
        uint32_t seconds;  // added to rtc_clock
        uint32_t carryAfter;
    };
    const Case cases[] = {
        {"two half seconds", 0, {500, 500}, 1, 0},
        {"just short of a second", 0, {999}, 0, 999},
        {"one ms completes the second", 999, {1}, 1, 0},
        {"many small steps", 0, {16, 17, 16, 17, 16, 17, 16, 17, 16, 17}, 0, 165},
        {"several seconds in one step", 0, {2500}, 2, 500},
        {"carry joins a long step", 700, {2300}, 3, 0},
        {"largest step with a carry", 999, {4294967295u}, 4294968, 294},
    };
    for (const Case& c : cases) {
        simMillis = 4294967000u;  // near the wrap, which must be harmless
        rtc_clock = kibbus::kStartUtc;
        uint32_t carryMs = c.carryBefore;
        uint32_t total = 0;
        for (uint32_t step : c.steps) {
            kibbus::advanceClocks(step, carryMs);
            total += step;
        }
        EXPECT_EQ(rtc_clock - kibbus::kStartUtc, c.seconds) << c.name;
        EXPECT_EQ(carryMs, c.carryAfter) << c.name;
        EXPECT_EQ(simMillis, uint32_t(4294967000u + total)) << c.name;
    }
}

}  // namespace
