// Listen before talk with the modem's channel activity detection: the scan's length, its blind
// window, and the collisions it lets through that the ideal listener never had.
#include <gtest/gtest.h>

#include <vector>

#include "mesh/Airtime.h"
#include "mesh/ChannelDetection.h"
#include "tests/mesh/MeshSupport.h"

namespace {

using namespace mesh_test;

constexpr unsigned publicSlot = 0;
constexpr unsigned greeting = 0;

TEST(ChannelDetection, ScanLastsTheListeningAndACorrelationSymbol) {
    RadioSettings radio;  // SF11, 250 kHz: 8.192 ms a symbol
    EXPECT_EQ(cadMicros(radio), 8320u + 8192u);
    radio.spreadingFactor = 7;
    radio.bandwidthKhz = 125;
    EXPECT_EQ(cadMicros(radio), 1280u + 1024u);
    ChannelRules rules;
    rules.blindMilliSymbols = 2500;
    EXPECT_EQ(cadTiming(radio, rules).blindMicros, 2560u);
    EXPECT_EQ(cadTiming(radio, {}).blindMicros, cadMicros(radio)) << "by default the scan's own length";
}

// A packet that has been on the air for the blind window when the scan ends is seen; one that
// began a microsecond later is not.
TEST(ChannelDetection, APacketIsSeenFromTheBlindWindowsLastMomentOn) {
    const RadioSettings radio;
    Air air(radio, {{0, 0}, {500, 0}}, 0, 1);
    Packet advert;
    advert.kind = PacketKind::Advert;
    advert.sender = "Anna";
    air.transmit(0, advert, 1000000);
    const uint64_t blind = 16512;
    EXPECT_TRUE(air.detects(1, 1000000, 1000000 + blind, blind));
    EXPECT_FALSE(air.detects(1, 1000000, 1000000 + blind - 1, blind));
    const uint64_t end = 1000000 + airtimeMicros(radio, advert.payloadBytes());
    EXPECT_TRUE(air.detects(1, end - 1, end + blind, blind)) << "still on the air at the scan's start";
    EXPECT_FALSE(air.detects(1, end, end + blind, blind)) << "ended as the scan began";
    EXPECT_FALSE(air.detects(0, 1000000, end, 0)) << "a node does not detect itself";
}

// Anna sends, Ben 16 ms later; both scan first. The ideal listener hears Anna at once; the scan
// sees her only once she has been on the air for the blind window.
TEST(ChannelDetection, BensScanMissesAnnaWithinTheBlindWindow) {
    struct Case {
        const char* what;
        ChannelDetection detection;
        std::optional<uint32_t> blindMilliSymbols;
        bool collided;
    };
    const Case cases[] = {
        {"ideal", ChannelDetection::Ideal, std::nullopt, false},
        {"cad, blind for its 16.5 ms scan", ChannelDetection::Cad, std::nullopt, true},
        {"cad, blind for one symbol", ChannelDetection::Cad, 1000, false},
    };
    for (const Case& c : cases) {
        MeshSetup setup;
        setup.seed = 4;
        setup.hopLimit = 0;
        setup.channel.detection = c.detection;
        setup.channel.blindMilliSymbols = c.blindMilliSymbols;
        setup.nodes = {device("Anna", 0, 0, {"#Public"}), device("Ben", 1000, 0, {"#Public"}),
                       device("Carl", 500, 0, {"#Public"})};
        Mesh mesh(setup);
        sendPreset(mesh, 0, publicSlot, greeting);
        sendPreset(mesh, 1, publicSlot, greeting);
        run(mesh, 5000);
        const auto& sent = mesh.log().transmissions;
        ASSERT_EQ(sent.size(), 2u) << c.what;
        EXPECT_EQ(sent[1].startMicros < sent[0].endMicros, c.collided) << c.what;
        EXPECT_EQ(mesh.device(2).previewCount(), c.collided ? 0 : 2) << c.what;
    }
}

}  // namespace
