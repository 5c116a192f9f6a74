#include <gtest/gtest.h>

#include "ScenarioSupport.h"
#include "scenario/Action.h"
#include "scenario/ActionText.h"
#include "simulator/Names.h"
#include "simulator/Simulator.h"

#include <array>
#include <random>

// Any action a front end performs, written as its scenario line, reads back as the same action,
// and performing it directly or by playing that line shows the same frame.
namespace {

using namespace scenario;

class RandomActions {
public:
    explicit RandomActions(uint32_t seed) : random_(seed) {}

    // keysAtOnce: how many keys one Keys action may hold.
    Action next(int keysAtOnce) {
        switch (below(12)) {
        case 0: {
            Keys keys;
            const int count = 1 + below(keysAtOnce);
            for (int i = 0; i < count; ++i) keys.codes.push_back(key());
            return keys;
        }
        case 1: return MenuClicks{1 + below(limits::maxMenuClicks)};
        case 2: return MenuLevel{coin()};
        case 3: return Event{*names::eventNamed(pick(names::eventNames()))};
        case 4: return Receive{"#" + text(), text(), text(), coin(), coin(), coin()};
        case 5: return Channel{uint32_t(below(8)), "#" + text()};
        case 6: return Noise{-below(201)};
        case 7:
            return Motion{coin(), coin() ? -1 : int64_t(below(360'001)), coin() ? -1 : int64_t(below(1'000'001)),
                          uint32_t(below(3)) * uint32_t(below(100'000))};
        case 8: return TxFailure{coin()};
        case 9: return Page{below(Simulator::pageCount())};
        case 10: return *commandNamed(pick(commandNames()));
        default: {
            Settings settings;
            while (settings == Settings{}) {
                if (coin()) settings.utc = uint32_t(random_());
                if (coin()) settings.luxembourg = coin();
                if (coin()) settings.sound = coin();
                if (coin()) settings.animations = coin();
            }
            return settings;
        }
        }
    }

private:
    std::mt19937 random_;

    int below(int n) { return int(random_() % uint32_t(n)); }
    bool coin() { return below(2) == 1; }
    std::string pick(const std::vector<std::string>& words) { return words[size_t(below(int(words.size())))]; }
    uint8_t key() { return *names::keyCode(pick(names::keyNames())); }

    // Letters with the marks a writer has to quote or escape.
    std::string text() {
        static constexpr char marks[] = "abcXYZ019 -_.:,#\"\\'[]{}?!&*";
        std::string result;
        const int length = 1 + below(12);
        for (int i = 0; i < length; ++i) result += marks[below(int(sizeof marks - 1))];
        return result;
    }
};

std::optional<Action> readBack(const std::string& line) {
    const Compiled compiled = scenario_test::compileYaml(scenario_test::withSteps("  - " + line + "\n"));
    if (!compiled.ok() || compiled.scenario.steps.size() != 1) return std::nullopt;
    const auto* action = std::get_if<Action>(&compiled.scenario.steps[0].action);
    if (!action) return std::nullopt;
    return *action;
}

TEST(ActionRoundTrip, EveryActionReadsBackAsWritten) {
    RandomActions actions(20);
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
        RandomActions actions(seed);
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
