// A region's duty cycle: the sub-band's limit, the sliding hour, and what each mode does with a
// node that talks too much.
#include <gtest/gtest.h>

#include "mesh/DutyCycle.h"
#include "tests/mesh/MeshSupport.h"

namespace {

using namespace mesh_test;

constexpr uint64_t second = 1000000;

// A channel counts in a sub-band only when all of it, the frequency ± half the bandwidth, lies
// inside: the default 869.525 MHz at 250 kHz fills the 10 % band exactly, at 500 kHz it spills over.
TEST(DutyCycle, SubBandsOfEu868HoldTheWholeChannel) {
    struct Case {
        double mhz;
        int bandwidthKhz;
        std::optional<uint32_t> limitPpm;
    };
    const Case cases[] = {{869.525, 250, 100000}, {869.525, 125, 100000}, {869.525, 500, std::nullopt},
                          {869.65, 125, std::nullopt}, {869.587, 125, 100000}, {868.1, 125, 10000},
                          {868.5, 125, 10000},  {868.6, 125, std::nullopt}, {865.0, 125, std::nullopt},
                          {864.875, 250, 1000}, {869.0, 250, 1000}, {869.3, 125, std::nullopt},
                          {915.0, 125, std::nullopt}};
    for (const Case& c : cases) {
        const auto band = subBandOf(Region::Eu868, c.mhz, c.bandwidthKhz);
        EXPECT_EQ(band ? std::optional(band->limitPpm) : std::nullopt, c.limitPpm) << c.mhz << " MHz, " << c.bandwidthKhz;
    }
    EXPECT_FALSE(subBandOf(Region::None, 869.525, 250));
}

// 10 %: 360 s of an hour. A send that fills the budget exactly goes at once; a microsecond more
// waits until a microsecond of the oldest air time has left the hour.
TEST(DutyCycle, ASendUpToTheLimitGoesAtOnceOneBeyondWaits) {
    DutyCycle duty(1, 100000, DutyCycleMode::Enforce);
    duty.sent(0, 10 * second, 369 * second);
    EXPECT_EQ(duty.earliestStart(0, 400 * second, 1 * second), 400 * second);
    EXPECT_EQ(duty.earliestStart(0, 400 * second, 1 * second + 1), 10 * second + 1 + 3600 * second);
    EXPECT_EQ(duty.earliestStart(0, 400 * second, 361 * second), UINT64_MAX) << "never fits an hour";
    EXPECT_FALSE(duty.overLimit()[0]);
    duty.sent(0, 400 * second, 401 * second + 1);
    ASSERT_TRUE(duty.overLimit()[0]);
    EXPECT_EQ(duty.overLimit()[0]->peakPpm, 100000u) << "a microsecond over rounds to the limit";
    EXPECT_EQ(duty.airtimeByHour()[0].at(0), 360 * second + 1);
}

// A relay chattering every 10 s on 869.0 MHz (0.1 %: 3.6 s an hour) for half an hour.
TEST(DutyCycle, EnforcedSendsWaitAndOverflowWarnedOnesGoOut) {
    struct Case {
        DutyCycleMode mode;
        bool over;
        bool drops;
    };
    const Case cases[] = {{DutyCycleMode::Off, false, false},
                          {DutyCycleMode::Warn, true, false},
                          {DutyCycleMode::Enforce, false, true}};
    for (const Case& c : cases) {
        MeshSetup setup;
        setup.radio.frequencyMhz = 869.0;
        setup.dutyCycle = {Region::Eu868, c.mode};
        setup.nodes = {device("Anna", 0, 0, {"#Public"}), relay("Hill", 1000)};
        setup.nodes[1].chatter = NodeSetup::Chatter{10000, "#Public", "Stau am Ring"};
        Mesh mesh(setup);
        run(mesh, 30 * 60 * 1000);
        uint64_t onAir = 0;  // Hill's own; Anna's forwards count against hers
        for (const Transmission& t : mesh.log().transmissions) onAir += t.node == 1 ? t.endMicros - t.startMicros : 0;
        const int mode = static_cast<int>(c.mode);
        EXPECT_EQ(mesh.dutyCycle().overLimit().size() > 1 && mesh.dutyCycle().overLimit()[1].has_value(), c.over) << mode;
        EXPECT_EQ(!mesh.log().drops.empty(), c.drops) << mode;
        for (const Drop& d : mesh.log().drops) EXPECT_EQ(d.reason, DropReason::DutyCycle);
        if (c.mode == DutyCycleMode::Enforce) EXPECT_LE(onAir, 3600u * 1000) << "within the hour's 3.6 s";
        else EXPECT_GT(onAir, 3600u * 1000) << mode;
    }
}

}  // namespace
