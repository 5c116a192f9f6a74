#include <gtest/gtest.h>

#include "runner/YamlDocument.h"
#include "scenario/write/ActionText.h"
#include "scenario/read/Compiler.h"
#include "scenario/Scalars.h"
#include "scenario/Scenario.h"
#include "scenario/write/SessionRecording.h"

namespace {

using scenario::SessionRecording;

constexpr uint8_t right = 183, down = 182, enter = 13, menu = 27;

const char* const header =
    "# Recorded in the Varnel window. Replay: varnel-simulator --run <this file>\n"
    "name: session\n"
    "version: 1\n"
    "start:\n"
    "  utc: 1782864000\n"
    "  luxembourg: false\n"
    "  sound: true\n"
    "  animations: true\n"
    "  boot: splash\n"
    "tick: 8ms\n"
    "steps:\n";

SessionRecording recording() { return SessionRecording("session", {1782864000, false, true, true}); }

TEST(SessionRecording, WritesAFileForPeople) {
    SessionRecording session = recording();
    session.key(1000, right);
    session.key(1040, right);  // at the replay's key spacing: one step
    session.key(1080, enter);
    session.key(3000, down);
    session.key(3040, down);
    session.key(3080, down);
    session.step(3120, "event: rx-packet");
    session.step(3120, "page: \"Live Radio / GPS\"");
    session.key(3120 + 60000, menu);
    session.snapshot(3160 + 60000, "end");
    EXPECT_EQ(session.yaml(3160 + 60000), std::string(header) +
                                              "  - wait: 1s\n"
                                              "  - key: [right, right, enter]\n"
                                              "  - wait: 1880ms\n"
                                              "  - key: {name: down, times: 3}\n"
                                              "  - event: rx-packet\n"
                                              "  - page: \"Live Radio / GPS\"\n"
                                              "  - wait: 1min\n"
                                              "  - key: menu\n"
                                              "  - snapshot: end\n");
}

// The replay spends the key spacing after each key; an input that came sooner in the window is
// held back to that time, so the file never needs a negative wait.
TEST(SessionRecording, InputsAfterAKeyWaitForTheKeySpacing) {
    SessionRecording session = recording();
    session.key(16, right);
    EXPECT_EQ(session.readyAt(), 56u);
    session.key(24, right);
    EXPECT_EQ(session.readyAt(), 96u);
    session.step(64, "reset");
    EXPECT_EQ(session.readyAt(), 96u);
    EXPECT_EQ(session.yaml(200), std::string(header) +
                                     "  - wait: 16ms\n"
                                     "  - key: [right, right]\n"
                                     "  - reset\n"
                                     "  - wait: 104ms\n");
}

// A scenario has at least one step; a session in which no time passed yet still plays.
TEST(SessionRecording, ASessionWithNothingInItIsStillAFile) {
    const std::optional<std::string> yaml = recording().yaml(0);
    EXPECT_EQ(yaml, std::string(header) + "  - wait: 0ms\n");
    const runner::ParsedYaml parsed = runner::parseYaml(yaml.value_or(""));
    ASSERT_FALSE(parsed.error);
    EXPECT_TRUE(scenario::compile(parsed.root, "session").ok());
}

// A new build goes on with the session file it replayed: the text stays as it is, and later
// inputs follow it, waiting from where the replay ended, which is also the earliest they may be at.
TEST(SessionRecording, AResumedSessionGoesOnBelowItsText) {
    SessionRecording first = recording();
    first.key(1000, right);
    const std::string text = first.yaml(1500).value();
    SessionRecording resumed = SessionRecording::resuming(text, 1500);
    EXPECT_EQ(resumed.readyAt(), 1500u);
    EXPECT_EQ(resumed.yaml(1500), text);
    resumed.step(1200, "home");  // before the replay's end: held back to it
    resumed.key(2000, down);
    EXPECT_EQ(resumed.yaml(2100), text + "  - home\n"
                                         "  - wait: 500ms\n"
                                         "  - key: down\n"
                                         "  - wait: 60ms\n");
    const runner::ParsedYaml parsed = runner::parseYaml(resumed.yaml(2100).value());
    ASSERT_FALSE(parsed.error);
    const scenario::Compiled compiled = scenario::compile(parsed.root, "session");
    ASSERT_TRUE(compiled.ok());
    EXPECT_EQ(compiled.scenario.longestMs, 2100u);
}

TEST(SessionRecording, WaitsBeyondADayAreSplit) {
    SessionRecording session = recording();
    session.step(25ull * 60 * 60 * 1000 + 8, "home");
    EXPECT_EQ(session.yaml(25ull * 60 * 60 * 1000 + 8),
              std::string(header) + "  - wait: 24h\n  - wait: 3600008ms\n  - home\n");
}

// A length no scenario may have comes only from a clock gone wrong (one that ran backwards wraps
// to about 2^64 ms); the writer says so at once instead of writing a day's wait after another.
TEST(SessionRecording, ALengthBeyondWhatAScenarioMayLastIsRefused) {
    constexpr uint64_t longest = scenario::limits::maxTotalMs;
    struct Case {
        uint64_t stepMs;
        uint64_t endMs;
        bool written;
    };
    const Case cases[] = {{8, longest, true}, {8, longest + 8, false}, {8, uint64_t(0) - 2000, false},
                          {longest + 8, longest + 8, false}};
    for (const Case& c : cases) {
        SessionRecording session = recording();
        session.step(c.stepMs, "home");
        EXPECT_EQ(session.yaml(c.endMs).has_value(), c.written) << c.stepMs << " " << c.endMs;
    }
}

TEST(SessionRecording, ScalarsAreQuotedWhenPlainYamlWouldChangeThem) {
    struct Case {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {"Timezone", "Timezone"},          {"snap-1", "snap-1"},
        {"Live Radio / GPS", "\"Live Radio / GPS\""}, {"12", "\"12\""},
        {"-x", "\"-x\""},                  {"a: b", "\"a: b\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""}, {"", "\"\""},
        {"true", "true"},
    };
    for (const Case& c : cases) EXPECT_EQ(scenario::yamlScalar(c.text), c.written) << c.text;
}

TEST(SessionRecording, WaitsUseTheLargestWholeUnit) {
    struct Case {
        uint64_t ms;
        const char* written;
    };
    const Case cases[] = {{0, "0ms"}, {8, "8ms"}, {1000, "1s"}, {1520, "1520ms"}, {120000, "2min"}, {90000, "90s"}, {7200000, "2h"}};
    for (const Case& c : cases) EXPECT_EQ(scenario::formatDuration(c.ms), c.written) << c.ms;
}

}  // namespace
