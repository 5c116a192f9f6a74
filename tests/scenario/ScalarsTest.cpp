/*
 * Holds the parsers for durations, dates, decimals, integers and flags to the exact values they
 * accept and to the edges where they must return nothing. Tables pair a text with its result, and
 * an empty optional stands for a refusal.
 */
#include "scenario/Scalars.h"

#include <gtest/gtest.h>

namespace {

using scenario::parseDuration;

TEST(ScenarioScalars, Durations) {
    struct Case {
        const char* text;
        std::optional<uint32_t> ms;
    };
    // Milliseconds must fit 32 bits: 1193h is 4294800000 and fits below 4294967296, while 1194h
    // would be 4298400000 and is refused, not wrapped.
    const Case cases[] = {
        {"0ms", 0},         {"250ms", 250},         {"3s", 3000},         {"2min", 120000},
        {"1h", 3600000},    {"1193h", 4294800000u}, {"1194h", {}},        {"4294967295ms", 4294967295u},
        {"4294967296ms", {}}, {"3", {}},            {"s", {}},            {"-1s", {}},
        {"1.5s", {}},       {"3 s", {}},            {"3S", {}},           {"", {}},
        {"1m", {}},         {"99999999999999999999h", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parseDuration(c.text), c.ms) << c.text;
    // Whatever formatDuration writes must read back unchanged. 1500 ms matters here, since the
    // parser refuses a fraction such as 1.5s.
    for (uint64_t ms : {0ull, 250ull, 1500ull, 3000ull, 120000ull, 90000ull, 3600000ull, 172800000ull}) {
        EXPECT_EQ(parseDuration(scenario::formatDuration(ms)), ms) << ms;
    }
}

TEST(ScenarioScalars, DatesAndNumbers) {
    struct UtcCase {
        const char* text;
        std::optional<uint32_t> utc;
    };
    const UtcCase dates[] = {
        {"1782864000", 1782864000u},          {"2026-07-01T00:00:00Z", 1782864000u},
        {"1970-01-01T00:00:00Z", 0u},         {"2024-02-29T12:00:00Z", 1709208000u},
        {"2023-02-29T12:00:00Z", {}},         {"2026-07-01T24:00:00Z", {}},
        {"2106-02-07T06:28:15Z", 4294967295u}, {"2106-02-07T06:28:16Z", {}},
        {"2026-07-01 00:00:00", {}},          {"4294967296", {}},
    };
    // Seconds and calendar form meet at the same 32-bit limit, and the day is checked against its
    // year: 29 February exists in 2024 but not in 2023.
    for (const UtcCase& c : dates) EXPECT_EQ(scenario::parseUtc(c.text), c.utc) << c.text;

    struct MilliCase {
        const char* text;
        std::optional<int64_t> milli;
    };
    const MilliCase numbers[] = {
        {"123.4", 123400}, {"0.005", 5}, {"360", 360000}, {"360.001", {}}, {"-1", {}},
        {"1.", {}},        {".5", {}},   {"1.2345", {}},  {"1e3", {}},
    };
    // Results and bounds are thousandths: 0.005 gives 5, and 360.001 would be 360001, one above
    // the upper bound.
    for (const MilliCase& c : numbers) EXPECT_EQ(scenario::parseMilli(c.text, 0, 360000), c.milli) << c.text;
    EXPECT_EQ(scenario::parseInteger("-200", -200, 0), -200);
    EXPECT_EQ(scenario::parseInteger("-201", -200, 0), std::nullopt);
    EXPECT_EQ(scenario::parseInteger("--1", -200, 0), std::nullopt);
    EXPECT_EQ(scenario::parseBool("True"), std::nullopt);
}

}  // namespace
