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
