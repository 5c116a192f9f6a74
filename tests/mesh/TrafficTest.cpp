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

// Switching Ida to Poisson traffic moves no other node's sends: Hill keeps his seeded phase.
TEST(Traffic, OneNodesPoissonTrafficLeavesTheOthersPhases) {
    const auto hillStarts = [](TrafficPattern ida) {
        MeshSetup setup;
        setup.hopLimit = 0;
        setup.nodes = {device("Anna", 0, 0, {"#Public"}), relay("Ida", -1000), relay("Hill", 1000)};
        setup.nodes[1].advertEveryMs = 60 * 1000;
        setup.nodes[1].trafficPattern = ida;
        setup.nodes[2].advertEveryMs = 60 * 1000;
        Mesh mesh(setup);
        run(mesh, 3 * 60 * 1000);
        std::vector<uint64_t> at;
        for (const Transmission& t : mesh.log().transmissions) {
            if (t.node == 2) at.push_back(t.startMicros);
        }
        return at;
    };
    const std::vector<uint64_t> periodic = hillStarts(TrafficPattern::Periodic);
    ASSERT_EQ(periodic.size(), 3u);
    EXPECT_EQ(hillStarts(TrafficPattern::Poisson), periodic);
}

// A 50-node star without listening: strictly periodic, the same senders collide period after
// period; with 10 % jitter each period meets its own.
TEST(Traffic, JitterBreaksTheFrozenPatternOfCollisions) {
    const auto collidersByPeriod = [](uint32_t jitterPpm) {
        MeshSetup setup;
        setup.hopLimit = 0;
        setup.listenBeforeTalk = false;
        setup.radio.spreadingFactor = 7;
        setup.radio.bandwidthKhz = 125;
        setup.traffic.jitterPpm = jitterPpm;
        setup.nodes = {device("Hub", 0, 0, {"#Public"})};
        for (int i = 0; i < 50; ++i) {
            const double angle = 6.283185307179586 * i / 50;
            NodeSetup sender = node("R" + std::to_string(i), NodeKind::Relay, 100 * std::cos(angle), 100 * std::sin(angle));
            sender.chatter = NodeSetup::Chatter{10000, "#Public", "x"};
            setup.nodes.push_back(sender);
        }
        Mesh mesh(setup);
        run(mesh, 60000);
        std::vector<std::set<uint32_t>> colliders(6);
        std::vector<uint32_t> sent(mesh.size(), 0);
        for (const Reception& r : mesh.log().receptions) {
            if (r.node != 0) continue;
            const uint32_t sender = mesh.log().transmissions[r.transmission].node;
            const uint32_t period = sent[sender]++;
            if (r.outcome == Outcome::Collision && period < colliders.size()) colliders[period].insert(sender);
        }
        return colliders;
    };
    const auto frozen = collidersByPeriod(0);
    ASSERT_FALSE(frozen[1].empty());
    for (size_t period = 2; period < 5; ++period) EXPECT_EQ(frozen[period], frozen[1]) << period;
    const auto jittered = collidersByPeriod(100000);
    int same = 0;
    for (size_t period = 2; period < 5; ++period) same += jittered[period] == jittered[1];
    EXPECT_EQ(same, 0);
}

}  // namespace
