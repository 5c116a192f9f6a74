#include <gtest/gtest.h>

#include "ScenarioSupport.h"
#include "scenario/Action.h"
#include "scenario/ActionText.h"
#include "simulator/Simulator.h"
#include "tests/support/RandomActions.h"

#include <array>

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

        std::array<uint8_t, 1024> performed{};
        {
            Simulator device;
            device.render();
            for (const Action& action : session) {
                perform(device, action);
                if (std::holds_alternative<Keys>(action)) device.advance(keySpacingMs);
            }
            device.render();
            std::copy(device.buffer(), device.buffer() + performed.size(), performed.begin());
        }

        const Compiled compiled = scenario_test::compileYaml(file);
        ASSERT_TRUE(compiled.ok()) << file;
        IgnoredPictures pictures;
        Player player(compiled.scenario, pictures);
        while (!player.finished()) ASSERT_EQ(player.playNext().status, StepOutcome::Status::Passed);
        player.simulator().render();
        EXPECT_TRUE(std::equal(performed.begin(), performed.end(), player.simulator().buffer())) << "seed " << seed;
    }
}

}  // namespace
