// The channel against pure ALOHA: a star of relays around a listening device, all at one power,
// without listening before talk: a packet survives when no other starts within an airtime of it,
// (1 − 2T/P)^(N−1) for periodic senders with random phases. scripts/validate-mesh measures the same
// at other sizes and rules; this is its small version.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mesh/Airtime.h"
#include "tests/mesh/MeshSupport.h"

namespace {

using namespace mesh_test;

constexpr int senders = 100;
constexpr uint32_t periodMs = 10000;

MeshSetup star(uint64_t seed) {
    MeshSetup setup;
    setup.seed = seed;
    setup.hopLimit = 0;
    setup.listenBeforeTalk = false;
    setup.radio.spreadingFactor = 7;
    setup.radio.bandwidthKhz = 125;
    setup.nodes = {device("Hub", 0, 0, {"#Public"})};
    for (int i = 0; i < senders; ++i) {
        const double angle = 6.283185307179586 * i / senders;
        NodeSetup relay = node("R" + std::to_string(i), NodeKind::Relay, 100 * std::cos(angle), 100 * std::sin(angle));
        relay.chatter = NodeSetup::Chatter{periodMs, "#Public", "x"};
        setup.nodes.push_back(relay);
    }
    return setup;
}

// The middle one of three periods, whose packets meet neighbours on both sides.
double shareAtHub(uint64_t seed) {
    Mesh mesh(star(seed));
    run(mesh, 3 * periodMs);
    int sent = 0, received = 0;
    for (const Reception& r : mesh.log().receptions) {
        const uint64_t start = mesh.log().transmissions[r.transmission].startMicros;
        if (r.node != 0 || start < periodMs * 1000ull || start >= 2 * periodMs * 1000ull) continue;
        ++sent;
        received += r.outcome == Outcome::Received;
    }
    EXPECT_EQ(sent, senders) << seed;
    return static_cast<double>(received) / sent;
}

TEST(ChannelTheory, AHundredNodeStarDeliversWhatPureAlohaPredicts) {
    Packet chatter;
    chatter.text = "x";
    const double airtime = static_cast<double>(airtimeMicros(star(1).radio, chatter.payloadBytes()));
    const double expected = std::pow(1.0 - 2.0 * airtime / (periodMs * 1000.0), senders - 1);
    std::vector<double> shares;
    for (uint64_t seed = 1; seed <= 12; ++seed) shares.push_back(shareAtHub(seed));
    double mean = 0;
    for (double s : shares) mean += s / static_cast<double>(shares.size());
    double variance = 0;
    for (double s : shares) variance += (s - mean) * (s - mean) / static_cast<double>(shares.size() - 1);
    const double halfWidth = 2.201 * std::sqrt(variance / static_cast<double>(shares.size()));  // t(0.975, 11)
    EXPECT_NEAR(mean, expected, halfWidth) << "expected " << expected << ", 95 % interval ±" << halfWidth;
    EXPECT_LT(halfWidth, 0.05) << "twelve runs narrow it enough to mean something";
}

}  // namespace
