// The player one step at a time, as the web page drives it: the same outcomes and the same frames
// as a whole run, and the same end of the run at a failure.
#include "ScenarioSupport.h"

#include "simulator/Simulator.h"

#include <cstring>

using namespace scenario_test;

namespace {

const std::string tour = withSteps(
    "  - wait: 3s\n"
    "  - key: [right, right]\n"
    "  - snapshot: second-page\n"
    "  - menu: 2\n"
    "  - expect: {sound: true}\n"
    "  - event: gps-moving\n"
    "  - page: GPS Course\n"
    "  - wait: 250ms\n"
    "  - snapshot: end\n");

}  // namespace

TEST(StepwisePlayer, SameOutcomesAndFramesAsAWholeRun) {
    const Played whole = playYaml(tour, {"second-page"});

    const scenario::Compiled compiled = compileYaml(tour);
    RecordingSink sink;
    sink.mismatching = {"second-page"};
    scenario::Player player(compiled.scenario, sink);
    size_t played = 0;
    while (!player.finished()) {
        const scenario::StepOutcome& outcome = player.playNext();
        ASSERT_LT(played, whole.result.steps.size());
        EXPECT_EQ(outcome.status, whole.result.steps[played].status) << "step " << played;
        EXPECT_EQ(outcome.message, whole.result.steps[played].message) << "step " << played;
        ++played;
    }
    EXPECT_EQ(played, compiled.scenario.steps.size()) << "a failed snapshot does not end the run";
    EXPECT_EQ(player.result().simulatedMs, whole.result.simulatedMs);
    EXPECT_EQ(sink.frames, whole.sink.frames);
    EXPECT_EQ(std::memcmp(player.simulator().buffer(), sink.frames["end"].data(), 1024), 0)
        << "the device stays as the last step left it";
}

TEST(StepwisePlayer, AFailedExpectationEndsTheRun) {
    const scenario::Compiled compiled = compileYaml(withSteps(
        "  - expect: {page: Timezone}\n"
        "  - key: right\n"));
    ASSERT_TRUE(compiled.ok());
    RecordingSink sink;
    scenario::Player player(compiled.scenario, sink);
    EXPECT_EQ(player.playNext().status, scenario::StepOutcome::Status::Failed);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(player.result().steps[1].status, scenario::StepOutcome::Status::NotRun);
    EXPECT_EQ(player.simulator().pageIndex(), 0);
}

// Steps handed over one at a time, each read alone (as the Python module calls them), play as the
// file plays them: the same frames and the same time. Read alone, a step is spared only the rules
// that span a file, so a capture can stop in a later call.
TEST(StepwisePlayer, StepsHandedOverOneAtATimePlayAsTheFile) {
    const Played whole = playYaml(tour, {"second-page"});
    const runner::ParsedYaml parsed = runner::parseYaml(tour);
    ASSERT_FALSE(parsed.error);
    const scenario::Node& steps = parsed.root.entries[1].second;

    scenario::Node opening = parsed.root;
    opening.entries.pop_back();  // the steps come later
    const scenario::Compiled head = scenario::compileOpening(opening);
    ASSERT_TRUE(head.ok());
    RecordingSink sink;
    sink.mismatching = {"second-page"};
    scenario::Player player(head.scenario, sink);
    for (size_t i = 0; i < steps.items.size(); ++i) {
        std::vector<scenario::Diagnostic> errors;
        const std::optional<scenario::Step> step = scenario::compileStep(steps.items[i], nullptr, errors);
        ASSERT_TRUE(step && errors.empty()) << "step " << i;
        const std::optional<scenario::Failure> failure = player.play(*step);
        EXPECT_EQ(failure ? failure->message : "", whole.result.steps[i].message) << "step " << i;
    }
    EXPECT_EQ(player.elapsedMs(), whole.result.simulatedMs);
    EXPECT_EQ(sink.frames, whole.sink.frames);

    std::vector<scenario::Diagnostic> errors;
    EXPECT_TRUE(scenario::compileStep(scenario::Node::scalar("home"), nullptr, errors));
    const runner::ParsedYaml stop = runner::parseYaml("capture: stop");
    EXPECT_TRUE(scenario::compileStep(stop.root, nullptr, errors)) << "no capture started in this call";
    EXPECT_TRUE(errors.empty());
    const runner::ParsedYaml misspelt = runner::parseYaml("pgae: Timezone");
    EXPECT_FALSE(scenario::compileStep(misspelt.root, nullptr, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, "unknown step \"pgae\"; did you mean \"page\"?");
}

// A front end's interruption ends a long wait between ticks; the player goes on with the next step.
TEST(StepwisePlayer, AnInterruptionEndsAWaitBetweenTicks) {
    const scenario::Compiled compiled =
        compileYaml(withSteps("  - wait: 24h\n  - wait-text: {text: never, timeout: 10min}\n"));
    ASSERT_TRUE(compiled.ok());
    RecordingSink sink;
    scenario::Player player(compiled.scenario, sink);
    int asked = 0;
    player.interruptWhen([&asked] { return ++asked == 30; });
    const std::optional<scenario::Failure> failure = player.play(compiled.scenario.steps[0]);
    ASSERT_TRUE(failure);
    // Asked once 100 ms have passed since the last question: every seventh 16 ms tick, 112 ms.
    EXPECT_EQ(failure->message, "interrupted after 3360ms");
    EXPECT_EQ(player.elapsedMs(), 30u * 112);

    asked = 0;
    const std::optional<scenario::Failure> text = player.play(compiled.scenario.steps[1]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->message, "interrupted after 3360ms");

    player.interruptWhen(nullptr);
    EXPECT_FALSE(player.play(compiled.scenario.steps[0])) << "a wait without a question runs whole";
    EXPECT_EQ(player.elapsedMs(), 2u * 30 * 112 + 24u * 3600 * 1000);
}
