// When nodes send their own adverts and chatter: exactly periodic, jittered, or Poisson.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "mesh/Traffic.h"
#include "tests/mesh/MeshSupport.h"

namespace {

using namespace mesh_test;

TEST(Traffic, JitteredIntervalsStayWithinTheirShareAndPoissonKeepsItsMean) {
    Random random(5);
    const Traffic jittered{TrafficPattern::Periodic, 100000};
    uint64_t low = UINT64_MAX, high = 0;
    for (int i = 0; i < 2000; ++i) {
        const uint64_t interval = nextIntervalMicros(jittered, 1000000, random);
        low = std::min(low, interval);
        high = std::max(high, interval);
    }
    EXPECT_GE(low, 900000u);
    EXPECT_LE(high, 1100000u);
    EXPECT_LT(low, 905000u) << "the draws reach near both ends";
    EXPECT_GT(high, 1095000u);
    // 4000 exponential draws of mean 1 s: the mean within 4 standard errors (1/sqrt(4000) = 1.6 %).
    const Traffic poisson{TrafficPattern::Poisson, 0};
    double sum = 0;
    for (int i = 0; i < 4000; ++i) sum += static_cast<double>(nextIntervalMicros(poisson, 1000000, random));
    EXPECT_NEAR(sum / 4000, 1e6, 4 * 1e6 / std::sqrt(4000.0));
    EXPECT_EQ(nextIntervalMicros(Traffic{}, 1000000, random), 1000000u) << "exact: no draw";
}

// A relay's adverts with 10 % jitter: seeded, each interval its own, none beyond the share.
TEST(Traffic, AJitteredNodeSendsAtVaryingIntervalsTheSameOnEveryRun) {
    const auto starts = [] {
        MeshSetup setup;
        setup.seed = 9;
        setup.hopLimit = 0;
        setup.nodes = {device("Anna", 0, 0, {"#Public"}), relay("Hill", 1000)};
        setup.nodes[1].advertEveryMs = 60 * 1000;
        setup.nodes[1].jitterPpm = 100000;
        Mesh mesh(setup);
        run(mesh, 20 * 60 * 1000);
        std::vector<uint64_t> at;
        for (const Transmission& t : mesh.log().transmissions) at.push_back(t.startMicros);
        return at;
    };
    const std::vector<uint64_t> first = starts();
    ASSERT_GE(first.size(), 17u);
    std::set<uint64_t> intervals;
    for (size_t i = 1; i < first.size(); ++i) {
        const uint64_t interval = first[i] - first[i - 1];
        EXPECT_GE(interval, 54000000u);
        EXPECT_LE(interval, 66000000u);
        intervals.insert(interval);
    }
    EXPECT_EQ(intervals.size(), first.size() - 1) << "no frozen pattern";
    EXPECT_EQ(first, starts());
}

}  // namespace
