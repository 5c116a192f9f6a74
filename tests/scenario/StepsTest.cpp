#include "tests/scenario/ScenarioSupport.h"

namespace {

using namespace scenario_test;

TEST(ScenarioSteps, ExpectHoldsAfterKeys) {
    const Played played = playYaml(withSteps(R"(
  - page: Timezone
  - expect: {page: Timezone, screen: home, locked: false}
  - key: right
  - expect: {page: 2}
)"));
    EXPECT_EQ(firstFailure(played), "");
}

}  // namespace
