#include "tests/scenario/ScenarioSupport.h"
#include "tests/support/TimeZone.h"

namespace {

using namespace scenario_test;

// Each case is a file's steps that must play through: the expectations inside pin what the steps did.
TEST(ScenarioSteps, EachStepKindDoesWhatItSays) {
    struct Case {
        const char* what;
        const char* steps;
    };
    const Case cases[] = {
        {"wait moves both clocks", R"(
  - set: {utc: 1782864000}
  - wait: 3s
  - expect: {utc: 1782864003}
  - wait: 2min
  - expect: {utc: "2026-07-01T00:02:03Z"}
)"},
        {"key by name, by list and with times", R"(
  - key: right
  - expect: {page: 1}
  - key: [right, right]
  - expect: {page: Sound}
  - key: {name: left, times: 3}
  - expect: {page: Home}
)"},
        {"three menu keys in a row lock through the key path", R"(
  - key: [menu, menu, menu]
  - expect: {locked: true, lock-phase: closing}
)"},
        {"menu clicks: two toggle the sound, three lock, three more unlock", R"(
  - expect: {sound: false}
  - menu: 2
  - expect: {sound: true, locked: false}
  - menu: 3
  - expect: {locked: true, lock-phase: locked, sound: true}
  - menu: 3
  - expect: {locked: false, lock-phase: unlocked}
)"},
        {"one menu click goes back once its window has closed", R"(
  - page: Messages
  - key: enter
  - expect: {quick-tx: 1}
  - menu: 1
  - expect: {quick-tx: 0, locked: false}
)"},
        {"raw menu levels count after the debounce", R"(
  - menu-level: pressed
  - wait: 50ms
  - menu-level: released
  - wait: 50ms
  - menu-level: pressed
  - wait: 50ms
  - menu-level: released
  - wait: 50ms
  - menu-level: pressed
  - wait: 50ms
  - expect: {lock-phase: closing}
  - menu-level: released
  - wait: 1s
  - expect: {lock-phase: locked}
)"},
        {"events by name", R"(
  - event: rx-packet
  - expect: {received: 1, state: RX}
  - event: radio-error
  - expect: {state: Error}
  - event: normalize-status
  - wait: 2s
  - expect: {state: KUV}
)"},
        {"receive stores into the inbox", R"(
  - receive: {channel: Public, from: Alice, text: "ok"}
  - expect: {received: 1, previews: 1}
  - receive: {text: "second", authenticated: true, transport: true, query: true}
  - expect: {received: 2, previews: 2}
)"},
        {"a renamed channel slot is no longer found by name", R"(
  - channel: {slot: 0, name: Ops}
  - page: Messages
  - key: [enter, enter]
  - expect: {quick-tx: 2}
  - key: enter
  - expect: {quick-tx: 8}
)"},
        {"page by name in any case and by number", R"(
  - page: gps course
  - expect: {page: 4}
  - page: 12
  - expect: {page: Discovery}
)"},
        {"commands", R"(
  - preview
  - expect: {screen: preview}
  - home
  - expect: {screen: home}
  - splash
  - expect: {screen: splash}
  - wait: 3s
  - expect: {screen: home}
  - demo-message
  - expect: {previews: 1}
  - reset
  - expect: {screen: splash, previews: 0}
  - stress-text
)"},
        {"set changes the settings", R"(
  - set: {sound: true, luxembourg: true, animations: false, utc: "2026-01-01T12:00:00Z"}
  - expect: {sound: true, luxembourg: true, animations: false, utc: 1767268800, local: 1767272400}
)"},
        {"expect-text finds the page title in the device font", R"(
  - page: Timezone
  - expect-text: Timezone
  - expect-text: {text: "Timezone / Enter", at: [0, 24]}
)"},
        {"wait-until ticks until the splash hands over", R"(
  - reset
  - wait-until: {screen: home, timeout: 3s}
)"},
        {"wait-text ticks until the text is drawn", R"(
  - reset
  - expect: {screen: splash}
  - wait-text: {text: Norrvale, timeout: 5s}
  - expect: {screen: splash}
)"},
    };
    for (const Case& c : cases) {
        const Played played = playYaml(withSteps(c.steps));
        EXPECT_EQ(firstFailure(played), "") << c.what;
    }
}

// A scenario step that names a facade setter does the same as the window's test event button.
TEST(ScenarioSteps, SettersDrawWhatTheirEventsDraw) {
    struct Case {
        const char* setter;
        const char* event;
        const char* page;
    };
    const Case cases[] = {
        {"motion: {fix: true, course: 90, speed: 4, age: 0s}", "event: gps-moving", "GPS Course"},
        {"motion: {fix: true, course: 90.000, speed: 4, age: 9s}", "event: gps-stale", "GPS Course"},
        {"motion: {fix: false}", "event: gps-no-fix", "GPS Course"},
        {"noise: -117", "event: noise-quiet", "Live Radio / GPS"},
        {"noise: -92", "event: noise-high", "Live Radio / GPS"},
        {"tx-failure: true", "event: tx-failure-on", "Messages"},
    };
    for (const Case& c : cases) {
        const std::string tail = std::string("\n  - page: ") + c.page +
                                 "\n  - key: [enter, enter, enter, enter, enter]\n  - wait: 5s\n  - snapshot: shown\n";
        const Played setter = playYaml(withSteps(std::string("  - ") + c.setter + tail));
        const Played event = playYaml(withSteps(std::string("  - ") + c.event + tail));
        ASSERT_EQ(setter.sink.frames.count("shown"), 1u) << c.setter;
        EXPECT_EQ(setter.sink.frames.at("shown"), event.sink.frames.at("shown")) << c.setter;
    }
}

TEST(ScenarioStart, SettingsAndBootAreAppliedBeforeTheFirstStep) {
    const Played played = playYaml(R"(
version: 1
start: {utc: "2026-12-24T18:00:00Z", luxembourg: true, sound: true, boot: splash}
steps:
  - expect: {screen: splash, utc: 1798135200, luxembourg: true, sound: true}
)");
    EXPECT_EQ(firstFailure(played), "");
}

// The tick decides when a wait notices a change: the splash hands over 2500 ms after it began.
TEST(ScenarioTick, WaitsAdvanceInTicksOfTheChosenSize) {
    struct Case {
        const char* tick;
        uint64_t simulatedMs;
    };
    for (const Case& c : {Case{"16ms", 2512}, Case{"1s", 3000}, Case{"1ms", 2500}}) {
        const Played played = playYaml("version: 1\ntick: " + std::string(c.tick) +
                                       "\nstart: {boot: splash}\nsteps:\n  - wait-until: {screen: home}\n");
        EXPECT_EQ(firstFailure(played), "") << c.tick;
        EXPECT_EQ(played.result.simulatedMs, c.simulatedMs) << c.tick;
    }
}

// The compiler bounds a file's time by its waits, keys, MENU clicks and timeouts; a run in which the
// last wait runs out takes exactly that long.
TEST(ScenarioTime, ARunWhoseWaitTimesOutTakesTheTimeTheCompilerAllowed) {
    const std::string before = "  - wait: 1s\n  - key: [up, down]\n  - menu: 3\n";  // 1000 + 2 × 40 + 1331 ms
    struct Case {
        const char* last;
        uint64_t longestMs;
    };
    for (const Case& c : {Case{"  - wait-text: {text: Nowhere, timeout: 250ms}\n", 2661},
                          Case{"  - wait-until: {sends: 99, timeout: 1s}\n", 3411}}) {
        const std::string file = withSteps(before + c.last);
        EXPECT_EQ(compileYaml(file).scenario.longestMs, c.longestMs) << c.last;
        const Played played = playYaml(file);
        EXPECT_NE(firstFailure(played), "") << c.last;
        EXPECT_EQ(played.result.simulatedMs, c.longestMs) << c.last;
    }
}

TEST(ScenarioFailures, NameWhatDifferedOnTheStepsLine) {
    struct Case {
        const char* steps;
        const char* failure;
    };
    const Case cases[] = {
        {"  - expect: {page: Timezone}\n", "3: page is \"Home\" (0), expected \"Timezone\" (1)"},
        {"  - expect: {locked: true, sound: true}\n", "3: locked is false, expected true; sound is false, expected true"},
        {"  - wait: 1s\n  - expect: {sends: 0, last-text: \"x\"}\n", "4: last-text is \"\", expected \"x\""},
        {"  - expect-text: Nowhere\n", "3: text \"Nowhere\" is not on the screen"},
        {"  - expect-text: {text: Varnel, at: [1, 0]}\n", "3: text \"Varnel\" is not on the screen at [1, 0]"},
        {"  - wait-text: {text: Nowhere, timeout: 1s}\n", "3: text \"Nowhere\" did not appear within 1s"},
        {"  - wait-until: {screen: preview, timeout: 250ms}\n",
         "3: still after 250ms: screen is \"home\", expected \"preview\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(firstFailure(playYaml(withSteps(c.steps))), c.failure) << c.steps;
    }
}

TEST(ScenarioFailures, AFailedExpectEndsTheRunAndLaterStepsDoNotRun) {
    const Played played = playYaml(withSteps("  - expect: {page: 1}\n  - wait: 1h\n"));
    ASSERT_EQ(played.result.steps.size(), 2u);
    EXPECT_EQ(played.result.steps[0].status, scenario::StepOutcome::Status::Failed);
    EXPECT_EQ(played.result.steps[1].status, scenario::StepOutcome::Status::NotRun);
    EXPECT_EQ(played.result.simulatedMs, 0u);
}

TEST(ScenarioFailures, AFailedSnapshotLetsTheRunGoOnToShowEveryPicture) {
    const Played played = playYaml(withSteps("  - snapshot: a\n  - page: 1\n  - snapshot: b\n  - expect: {page: 1}\n"),
                                   {"a", "b"});
    EXPECT_EQ(played.result.failures.size(), 2u);
    EXPECT_EQ(played.sink.frames.size(), 2u);
    EXPECT_EQ(played.result.steps[3].status, scenario::StepOutcome::Status::Passed);
    EXPECT_EQ(firstFailure(played), "3: picture a differs");
}

// Every run starts from the same device, whatever ran before and whatever the host's time zone.
TEST(ScenarioDeterminism, SameFileSameFramesInAnyTimeZone) {
    const std::string file = R"(
version: 1
start: {luxembourg: true}
steps:
  - demo-message
  - snapshot: start
  - key: [right, right, right, right, right, right]
  - key: [enter, enter, down, enter]
  - wait: 90s
  - snapshot: later
  - receive: {text: "reply", authenticated: true, transport: true, query: true}
  - menu: 3
  - snapshot: locked
)";
    const Played first = playYaml(file);
    const auto second = inTimeZone("America/Los_Angeles", [&] { return playYaml(file); });
    EXPECT_EQ(first.sink.frames, second.sink.frames);
    EXPECT_EQ(first.sink.frames.size(), 3u);
    EXPECT_EQ(first.result.simulatedMs, second.result.simulatedMs);
}

}  // namespace
