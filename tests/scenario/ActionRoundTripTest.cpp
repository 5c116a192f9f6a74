#include <gtest/gtest.h>

#include "ScenarioSupport.h"
#include "scenario/Action.h"
#include "scenario/write/ActionText.h"
#include "simulator/Names.h"
#include "simulator/Simulator.h"
#include "tests/support/RandomActions.h"
#include "web/lab/WebLab.h"

#include <array>
#include <random>

// Any action a front end performs, written as its scenario line, reads back as the same action,
// and performing it directly or by playing that line shows the same frame.
namespace {

using namespace scenario;

std::optional<Action> readBack(const std::string& line) {
    const Compiled compiled = scenario_test::compileYaml(scenario_test::withSteps("  - " + line + "\n"));
    if (!compiled.ok() || compiled.scenario.steps.size() != 1) return std::nullopt;
    const auto* action = std::get_if<Action>(&compiled.scenario.steps[0].action);
    if (!action) return std::nullopt;
    return *action;
}

TEST(ActionRoundTrip, EveryActionReadsBackAsWritten) {
    scenario_test::RandomActions actions(20);
    for (int i = 0; i < 3000; ++i) {
        const Action action = actions.next(6);
        const std::string line = stepText(action);
        const std::optional<Action> read = readBack(line);
        ASSERT_TRUE(read.has_value()) << line << "\n" << scenario_test::firstError(scenario_test::withSteps("  - " + line + "\n"));
        EXPECT_TRUE(*read == action) << line;
    }
}

class IgnoredPictures : public FrameSink {
public:
    std::optional<std::string> snapshot(const std::string&, const uint8_t*) override { return std::nullopt; }
};

using Frame = std::array<uint8_t, 1024>;

Frame frameOf(const Simulator& device) {
    Frame frame{};
    std::copy(device.buffer(), device.buffer() + frame.size(), frame.begin());
    return frame;
}

// Whether the runner, playing file step by step with every step passing, ends on expected.
testing::AssertionResult playsTo(const std::string& file, const Frame& expected) {
    const Compiled compiled = scenario_test::compileYaml(file);
    if (!compiled.ok()) return testing::AssertionFailure() << "does not compile:\n" << file;
    IgnoredPictures pictures;
    Player player(compiled.scenario, pictures);
    while (!player.finished()) {
        if (player.playNext().status != StepOutcome::Status::Passed)
            return testing::AssertionFailure() << "a step did not pass in\n" << file;
    }
    player.simulator().render();
    if (!std::equal(expected.begin(), expected.end(), player.simulator().buffer()))
        return testing::AssertionFailure() << "another frame at the end of\n" << file;
    return testing::AssertionSuccess();
}

// A session of random actions: performed as the window and the page do (a key, then the runner's key
// spacing of time), and played from its written lines.
TEST(ActionRoundTrip, PerformingAndPlayingTheWrittenLinesShowTheSameFrame) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        scenario_test::RandomActions actions(seed);
        std::vector<Action> session;
        std::string file = "version: 1\ntick: 40ms\nsteps:\n";
        for (int i = 0; i < 40; ++i) {
            session.push_back(actions.next(1));
            file += "  - " + stepText(session.back()) + "\n";
        }

        Frame performed{};
        {
            Simulator device;  // one device at a time: gone before the runner's
            device.render();
            for (const Action& action : session) {
                perform(device, action);
                if (std::holds_alternative<Keys>(action)) device.advance(keySpacingMs);
            }
            device.render();
            performed = frameOf(device);
        }
        EXPECT_TRUE(playsTo(file, performed)) << "seed " << seed;
    }
}

// Random calls of the page (web/lab/WebLab.cpp, which the page runs as WebAssembly) by the names its
// buttons and script use, and the runner playing the same words as scenario lines, end on the
// same frame. The file starts as the page does: the demo message, then the splash.
TEST(ActionRoundTrip, ThePagesCallsShowTheRunnersFrames) {
    const std::vector<std::string> keys = names::keyNames(), events = names::eventNames(), pages = names::pageNames();
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        std::mt19937 random(seed);
        auto pick = [&](const std::vector<std::string>& words) { return words[random() % words.size()]; };
        std::string file = "version: 1\ntick: 16ms\nsteps:\n  - demo-message\n  - splash\n";
        Frame shown{};
        {
            WebLab page;  // one device at a time: gone before the runner's
            for (int i = 0; i < 40; ++i) {
                switch (random() % 7) {
                case 0: {
                    const std::string key = pick(keys);
                    ASSERT_TRUE(page.key(key));
                    page.advance(keySpacingMs);  // the runner's key spacing
                    file += "  - key: " + key + "\n";
                    break;
                }
                case 1: {
                    const std::string event = pick(events);
                    ASSERT_TRUE(page.event(event));
                    file += "  - event: " + event + "\n";
                    break;
                }
                case 2: {
                    const std::string name = pick(pages);
                    ASSERT_TRUE(page.page(name));
                    file += "  - page: \"" + name + "\"\n";
                    break;
                }
                case 3: {
                    const int clicks = 1 + int(random() % 3);
                    page.menu(clicks);
                    file += "  - menu: " + std::to_string(clicks) + "\n";
                    break;
                }
                case 4: page.reset(); file += "  - reset\n"; break;
                case 5: page.splash(); file += "  - splash\n"; break;
                default: page.preview(); file += "  - preview\n"; break;
                }
                const uint32_t wait = 1 + random() % 700;
                page.advance(wait);
                file += "  - wait: " + std::to_string(wait) + "ms\n";
            }
            page.render();
            shown = frameOf(page.simulator());
        }
        EXPECT_TRUE(playsTo(file, shown)) << "seed " << seed;
    }
}

}  // namespace
