#include "tests/scenario/ScenarioSupport.h"

namespace {

using namespace scenario_test;

struct Case {
    std::string file;
    const char* error;  // "line:column: message" of the first error
};

void expectErrors(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(firstError(c.file), c.error) << c.file;
}

TEST(ScenarioFileErrors, TheFileItself) {
    expectErrors({
        {"", "1:1: a scenario file is a map with version and steps; got nothing"},
        {"- wait: 1s\n", "1:1: a scenario file is a map with version and steps; got a list"},
        {"steps:\n  - home\n", "1:1: the file needs \"version\""},
        {"version: 1\n", "1:1: the file needs \"steps\""},
        {"version: 2\nsteps: [home]\n", "1:10: version \"2\" is not supported; this program reads version 1"},
        {"version: 1\nstpes: [home]\n",
         "2:1: the file: unknown key \"stpes\"; did you mean \"steps\"? (known: name, version, start, tick, timeout, mesh, steps)"},
        {"version: 1\nversion: 1\nsteps: [home]\n", "2:1: the file: \"version\" is given twice"},
        {"version: 1\nsteps: []\n", "2:8: steps needs a list of at least one step; got an empty list"},
        {"version: 1\nsteps: home\n", "2:8: steps needs a list of at least one step; got a single value"},
        {"version: 1\nsteps:\n  - home\n  wait: 1s\n",
         "4:3: YAML: line 4 is indented by 2 spaces, which matches no key or list item above it (end of map not found)"},
        {"version: 1\nsteps:\n    - home\n  - wait: 1s\n",
         "4:3: YAML: line 4 is indented by 2 spaces, which matches no key or list item above it (end of map not found)"},
        {"version: 1\nsteps:\n\t- home\n", "3:1: a tab used for indentation; YAML indents with spaces only"},
        {"version: 1\ntick: 0ms\nsteps: [home]\n", "2:7: tick: 0ms is outside the limits 1ms to 1s"},
        {"version: 1\ntick: 2s\nsteps: [home]\n", "2:7: tick: 2s is outside the limits 1ms to 1s"},
        {"version: 1\nstart: {boot: cold}\nsteps: [home]\n",
         "2:15: start: boot needs one of home, splash; got \"cold\""},
        {"version: 1\nstart: {utc: 2026-13-01T00:00:00Z}\nsteps: [home]\n",
         "2:14: start: utc needs seconds since 1970 or a date like \"2026-07-01T00:00:00Z\"; got "
         "\"2026-13-01T00:00:00Z\""},
    });
}

TEST(ScenarioFileErrors, StepNamesAndShapes) {
    expectErrors({
        {withSteps("  - wiat: 1s\n"), "3:5: unknown step \"wiat\"; did you mean \"wait\"?"},
        {withSteps("  - rest\n"), "3:5: unknown step \"rest\"; did you mean \"reset\"?"},
        {withSteps("  - wait: 1s\n    key: up\n"),
         "3:5: a step has one name; this one has 2 (a missing \"- \" before the next step?)"},
        {withSteps("  - wait\n"), "3:5: wait needs a value, e.g. \"- wait: ...\""},
        {withSteps("  - reset: now\n"), "3:12: reset takes no value"},
        {withSteps("  - [wait]\n"), "3:5: a step is a name such as wait or key; got a list"},
    });
}

TEST(ScenarioFileErrors, StepValues) {
    expectErrors({
        {withSteps("  - wait: 3\n"),
         "3:11: wait needs a duration: a whole number with ms, s, min or h (e.g. 3s); got \"3\""},
        {withSteps("  - wait: -5s\n"),
         "3:11: wait needs a duration: a whole number with ms, s, min or h (e.g. 3s); got \"-5s\""},
        {withSteps("  - wait: 1.5s\n"),
         "3:11: wait needs a duration: a whole number with ms, s, min or h (e.g. 3s); got \"1.5s\""},
        {withSteps("  - key: entr\n"),
         "3:10: key needs one of up, down, left, right, enter, menu; got \"entr\"; did you mean \"enter\"?"},
        {withSteps("  - key: [up, sideways]\n"),
         "3:15: key needs one of up, down, left, right, enter, menu; got \"sideways\""},
        {withSteps("  - key: {name: up, time: 2}\n"),
         "3:21: key: unknown key \"time\"; did you mean \"times\"? (known: name, times)"},
        {withSteps("  - key: {times: 2}\n"), "3:10: key needs \"name\""},
        {withSteps("  - menu: 0\n"), "3:11: menu needs a whole number from 1 to 20; got \"0\""},
        {withSteps("  - menu-level: down\n"), "3:17: menu-level needs one of pressed, released; got \"down\""},
        {withSteps("  - event: rx-paket\n"),
         "3:12: event needs a test event name; got \"rx-paket\"; did you mean \"rx-packet\"?"},
        {withSteps("  - receive: {from: Alice}\n"), "3:14: receive needs \"text\""},
        {withSteps("  - receive:\n      text: #x\n"),
         "4:7: receive: text needs a text; got nothing (a # after a space starts a comment: quote the text)"},
        {withSteps("  - receive: {text: hi, authenticated: yes}\n"),
         "3:40: receive: authenticated needs true or false; got \"yes\""},
        {withSteps("  - channel: {slot: 8, name: Ops}\n"), "3:21: channel: slot needs a whole number from 0 to 7; got \"8\""},
        {withSteps("  - noise: 5\n"), "3:12: noise needs a whole number from -200 to 0; got \"5\""},
        {withSteps("  - motion: {fix: true, course: 361}\n"),
         "3:33: motion: course needs a number from 0 to 360 with at most three decimals; got \"361\""},
        {withSteps("  - motion: {fix: true, speed: 1.2345}\n"),
         "3:32: motion: speed needs a number from 0 to 1000 with at most three decimals; got \"1.2345\""},
        {withSteps("  - tx-failure: maybe\n"), "3:17: tx-failure needs true or false; got \"maybe\""},
        {withSteps("  - page: Timezon\n"),
         "3:11: page needs a page name or a number from 0 to 12; got \"Timezon\"; did you mean \"Timezone\"?"},
        {withSteps("  - page: 13\n"), "3:11: page needs a page name or a number from 0 to 12; got \"13\""},
        {withSteps("  - set: {}\n"), "3:10: set needs at least one of utc, luxembourg, sound, animations"},
        {withSteps("  - expect: {pgae: 1}\n"),
         "3:14: expect: unknown key \"pgae\"; did you mean \"page\"? (known: screen, page, locked, lock-phase, "
         "previews, quick-tx, sound, animations, luxembourg, utc, local, state, received, sends, last-text, "
         "last-channel, overflows)"},
        {withSteps("  - expect: {screen: menu}\n"), "3:22: screen needs one of home, splash, preview; got \"menu\""},
        {withSteps("  - expect: {lock-phase: lock}\n"),
         "3:26: lock-phase needs one of unlocked, closing, locked, opening, open; got \"lock\"; did you mean "
         "\"locked\"?"},
        {withSteps("  - expect: {sends: -1}\n"), "3:21: sends needs a whole number from 0 to 4294967295; got \"-1\""},
        {withSteps("  - expect-text: \"\"\n"), "3:18: expect-text: text draws no pixels"},
        {withSteps("  - expect-text: \"0123456789012345678901\"\n"),
         "3:18: expect-text: text has 22 characters; a row holds 21 at size 1"},
        {withSteps("  - wait-text: \"Gr\u00fc\u00dfe \u00c4rger\"\n"),
         "3:16: wait-text: the device font cannot draw \"\u00c4\"; it draws printable ASCII and \u00e4 \u00f6 \u00fc \u00df "
         "(the panel shows ? for the rest)"},
        {withSteps("  - expect-text: \"Hi \U0001F600\"\n"),
         "3:18: expect-text: the device font cannot draw \"\U0001F600\"; it draws printable ASCII and \u00e4 \u00f6 \u00fc \u00df "
         "(the panel shows ? for the rest)"},
        {withSteps("  - expect-text: {text: Hello World, size: 2}\n"),
         "3:25: expect-text: text has 11 characters; a row holds 10 at size 2"},
        {withSteps("  - expect-text: {text: x, at: [128, 0]}\n"), "3:33: expect-text: x needs a whole number from 0 to 127; got \"128\""},
        {withSteps("  - wait-until: {timeout: 1s}\n"),
         "3:17: wait-until needs at least one of screen, page, locked, lock-phase, previews, quick-tx, sound, "
         "animations, luxembourg, utc, local, state, received, sends, last-text, last-channel, overflows"},
        {withSteps("  - snapshot: ../escape\n"),
         "3:15: snapshot: \"../escape\" is not a snapshot name; use up to 100 letters, digits, '.', '_' and '-'"},
        {withSteps("  - snapshot: a\n  - snapshot: a\n"),
         "4:15: snapshot: \"a\" is already taken by the snapshot on line 3"},
        {withSteps("  - capture: go\n"), "3:14: capture: \"go\" is not a capture command; use stop or {start: NAME}"},
        {withSteps("  - capture: stop\n"), "3:14: capture: stop without a capture running"},
        {withSteps("  - capture: {start: tour, factor: 13}\n"),
         "3:36: capture: factor needs a whole number from 1 to 12; got \"13\""},
        {withSteps("  - capture: {start: ../tour}\n"),
         "3:14: capture: \"../tour\" is not a capture name; use up to 100 letters, digits, '.', '_' and '-'"},
        {withSteps("  - capture: {start: a}\n  - capture: {start: b}\n"),
         "4:14: capture: the capture started on line 3 is still running"},
        {withSteps("  - capture: {start: a}\n  - capture: stop\n  - capture: {start: a}\n"),
         "5:14: capture: \"a\" is already taken by the capture on line 3"},
    });
}

TEST(ScenarioFileErrors, Limits) {
    std::string manySteps;
    for (size_t i = 0; i <= scenario::limits::maxSteps; ++i) manySteps += "  - home\n";
    expectErrors({
        {withSteps("  - wait: 24h\n"), ""},
        {withSteps("  - wait: 1441min\n"), "3:11: wait: 1441min is outside the limits 0ms to 24h"},
        {withSteps("  - wait: 99999999999h\n"),
         "3:11: wait needs a duration: a whole number with ms, s, min or h (e.g. 3s); got \"99999999999h\""},
        {withSteps("  - wait: 24h\n  - wait: 24h\n  - wait: 1ms\n"),
         "5:11: the steps up to here add up to more than 48h of simulated time, the limit of one scenario"},
        {withSteps("  - wait-until: {page: 1, timeout: 11min}\n"),
         "3:36: wait-until: timeout: 11min is outside the limits 0ms to 10min"},
        {withSteps("  - wait-text: {text: x, timeout: 10min}\n"), ""},
        {withSteps("  - key: {name: up, times: 1001}\n"), "3:28: key: times needs a whole number from 1 to 1000; got \"1001\""},
        {withSteps("  - menu: 21\n"), "3:11: menu needs a whole number from 1 to 20; got \"21\""},
        {withSteps("  - receive: {text: " + std::string(1001, 'x') + "}\n"),
         "3:21: receive: text: the text has 1001 bytes; the limit is 1000"},
        {withSteps(manySteps), "3:3: steps has 10001 steps; the limit is 10000"},
    });
}

TEST(ScenarioFileErrors, EveryMistakeIsReportedNotOnlyTheFirst) {
    const scenario::Compiled compiled = compileYaml(withSteps("  - wiat: 1s\n  - home\n  - key: entr\n"));
    ASSERT_EQ(compiled.errors.size(), 2u);
    EXPECT_EQ(compiled.errors[1].where.line, 5);
    EXPECT_EQ(scenario::formatDiagnostic("a.yaml", compiled.errors[0]),
              "a.yaml:3:5: unknown step \"wiat\"; did you mean \"wait\"?");
}

// A wrong key, a missing one and a wrong value in the same map are all named: the keys first, then the values.
TEST(ScenarioFileErrors, EveryMistakeOfOneMapIsReported) {
    struct MapCase {
        std::string file;
        std::vector<std::string> errors;
    };
    const MapCase cases[] = {
        {"version: 1\nstart: {boot: splsh, colour: red}\nsteps: [home]\n",
         {"2:22: start: unknown key \"colour\" (known: utc, luxembourg, sound, animations, boot)",
          "2:15: start: boot needs one of home, splash; got \"splsh\"; did you mean \"splash\"?"}},
        {withSteps("  - motion: {course: 400}\n"),
         {"3:13: motion needs \"fix\"",
          "3:22: motion: course needs a number from 0 to 360 with at most three decimals; got \"400\""}},
        {withSteps("  - receive: {txt: hi, from: 5, from: 6}\n"),
         {"3:15: receive: unknown key \"txt\"; did you mean \"text\"? (known: channel, from, text, authenticated, "
          "transport, query)",
          "3:33: receive: \"from\" is given twice", "3:14: receive needs \"text\""}},
    };
    for (const MapCase& c : cases) {
        std::vector<std::string> errors;
        for (const scenario::Diagnostic& error : compileYaml(c.file).errors) {
            errors.push_back(std::to_string(error.where.line) + ":" + std::to_string(error.where.column) + ": " +
                             error.message);
        }
        EXPECT_EQ(errors, c.errors) << c.file;
    }
}

TEST(ScenarioFileErrors, AliasesThatMultiplyStopEarly) {
    std::string bomb = "a: &a [x, x, x, x, x, x, x, x, x, x]\n";
    for (char c = 'b'; c <= 'h'; ++c) {
        bomb += std::string(1, c) + ": &" + c + " [*" + char(c - 1);
        for (int i = 0; i < 9; ++i) bomb += std::string(", *") + char(c - 1);
        bomb += "]\n";
    }
    EXPECT_NE(firstError(bomb).find("more than 100000 values"), std::string::npos);
    EXPECT_NE(firstError(std::string(100, '[') + std::string(100, ']')).find("deeper than 64 levels"),
              std::string::npos);
}

TEST(ScenarioFileNames, EveryStepNameIsKnown) {
    const std::vector<std::string> steps = scenario::stepNames();
    EXPECT_EQ(steps.size(), 30u);
    for (const std::string& step : steps) {
        const std::string error = firstError(withSteps("  - " + step + "\n"));
        EXPECT_EQ(error.find("unknown step"), std::string::npos) << step;
    }
}

}  // namespace
