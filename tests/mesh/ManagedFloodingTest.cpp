// Managed flooding: the far node forwards first, and a node that hears that rebroadcast while it
// still waits calls its own off.
#include <gtest/gtest.h>

#include "mesh/ManagedFlooding.h"
#include "tests/mesh/MeshSupport.h"

namespace {

using namespace mesh_test;

TEST(ManagedFlooding, TheWaitGrowsWithTheSnrWithinItsBounds) {
    Random random(3);
    struct Case {
        int64_t snr;
        uint64_t low, high;  // in thousandths of an airtime
    };
    const Case cases[] = {{-3000, 0, 1000}, {-2000, 0, 1000}, {-250, 1000, 2000}, {1500, 2000, 3000}, {4000, 2000, 3000}};
    for (const Case& c : cases) {
        for (int i = 0; i < 50; ++i) {
            const uint64_t delay = managedForwardDelayMicros(c.snr, 1000, random);
            EXPECT_GE(delay, c.low) << c.snr;
            EXPECT_LT(delay, c.high) << c.snr;
        }
    }
}

// Anna sends; Near hears her strongly, Far weakly. Far forwards first; Near, hearing that copy
// while it waits, calls its own off, unless it cannot hear Far.
TEST(ManagedFlooding, ARebroadcastHeardWhileWaitingCancelsTheOwn) {
    struct Case {
        const char* what;
        Flooding flooding;
        bool nearHearsFar;
        size_t forwards;
        uint64_t cancelled;
    };
    const Case cases[] = {
        {"naive: both forward", Flooding::Naive, true, 2, 0},
        {"managed: Near cancels", Flooding::Managed, true, 1, 1},
        {"managed, Near deaf to Far: both forward", Flooding::Managed, false, 2, 0},
    };
    for (const Case& c : cases) {
        MeshSetup setup;
        setup.seed = 11;
        setup.hopLimit = 1;
        setup.flooding = c.flooding;
        setup.nodes = {device("Anna", 0, 0, {"#Public"}), relay("Near", 300), relay("Far", 2500)};
        if (!c.nearHearsFar) setup.links = {{1, 2, {LinkMode::OutOfRange, std::nullopt}}};
        Mesh mesh(setup);
        sendPreset(mesh, 0, 0, 0);
        run(mesh, 8000);
        size_t forwards = 0;
        for (const Transmission& t : mesh.log().transmissions) forwards += t.packet.hops > 0;
        EXPECT_EQ(forwards, c.forwards) << c.what;
        EXPECT_EQ(mesh.cancelledForwards(), c.cancelled) << c.what;
        if (c.flooding == Flooding::Managed) {
            EXPECT_EQ(transmissionsBy(mesh, 2), 1u) << c.what << ": the far one goes first";
        }
    }
}

}  // namespace
