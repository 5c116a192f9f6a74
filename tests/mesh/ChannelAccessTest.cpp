// Who gets on the air and when: listening before talking, periodic adverts, a node's own radio, sends
// dropped, and what a failed reception says of the packet.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mesh/Mesh.h"
#include "mesh/RadioLogText.h"
#include "tests/mesh/MeshSupport.h"

namespace {

using namespace mesh_test;

constexpr unsigned publicChannel = 0;
constexpr unsigned halloPreset = 0;
constexpr int advertisePage = 10;

// Anna sends, and Ben 16 ms later while Anna's packet is on the air; Carl, as far from both, hears
// whichever arrives whole.
MeshSetup twoSenders(double benAt, bool listenBeforeTalk) {
    MeshSetup setup;
    setup.seed = 4;
    setup.hopLimit = 0;
    setup.listenBeforeTalk = listenBeforeTalk;
    setup.nodes = {device("Anna", 0, 0, {"#Public"}), device("Ben", benAt, 0, {"#Public"}),
                   device("Carl", benAt / 2, 0, {"#Public"})};
    return setup;
}

std::vector<Outcome> outcomesAt(const Mesh& mesh, uint32_t node) {
    std::vector<Outcome> outcomes;
    for (const Reception& r : mesh.log().receptions) {
        if (r.node == node) outcomes.push_back(r.outcome);
    }
    return outcomes;
}

TEST(ListenBeforeTalk, ANodeThatHearsTheChannelBusyWaitsHiddenNodesStillCollide) {
    struct Case {
        const char* what;
        double benAt;
        bool listen;
        std::vector<Outcome> atCarl;
        bool benWaited;
    };
    const std::vector<Outcome> both = {Outcome::Received, Outcome::Received};
    const std::vector<Outcome> collided = {Outcome::Collision, Outcome::Collision};
    const Case cases[] = {
        {"Ben hears Anna and waits", 1000, true, both, true},
        {"without listening, Ben talks over Anna", 1000, false, collided, false},
        {"Ben cannot hear Anna: the hidden node", 5000, true, collided, false},
    };
    for (const Case& c : cases) {
        Mesh mesh(twoSenders(c.benAt, c.listen));
        sendPreset(mesh, 0, publicChannel, halloPreset);
        sendPreset(mesh, 1, publicChannel, halloPreset);
        run(mesh, 5000);
        const auto& sent = mesh.log().transmissions;
        ASSERT_EQ(sent.size(), 2u) << c.what;
        EXPECT_EQ(outcomesAt(mesh, 2), c.atCarl) << c.what;
        EXPECT_EQ(sent[1].startMicros >= sent[0].endMicros, c.benWaited) << c.what;
    }
}

// Each waiting node draws its own back-off, so two that waited for the same packet seldom start
// together; the draws are seeded, so a rerun waits exactly as long.
TEST(ListenBeforeTalk, BackOffIsSeededAndSpreadsTheWaiters) {
    const auto once = [] {
        MeshSetup setup = twoSenders(1000, true);
        setup.nodes.push_back(device("Dora", 500, 500, {"#Public"}));
        Mesh mesh(setup);
        sendPreset(mesh, 0, publicChannel, halloPreset);
        sendPreset(mesh, 1, publicChannel, halloPreset);
        sendPreset(mesh, 3, publicChannel, halloPreset);
        run(mesh, 8000);
        return radioLogJsonLines(mesh.log(), {"Anna", "Ben", "Carl", "Dora"});
    };
    const std::string log = once();
    EXPECT_EQ(log, once());
    EXPECT_EQ(log.find("collision"), std::string::npos) << log;
}

TEST(PeriodicAdverts, EachNodeAdvertisesAtItsIntervalFromASeededStart) {
    MeshSetup setup;
    setup.seed = 9;
    setup.hopLimit = 0;
    setup.nodes = {device("Anna", 0, 0, {"#Public"}), relay("Hill", 1000), relay("Quiet", 2000)};
    setup.nodes[1].advertEveryMs = 15 * 60 * 1000;
    Mesh mesh(setup);
    run(mesh, 60 * 60 * 1000);
    std::vector<uint64_t> starts;
    for (const Transmission& t : mesh.log().transmissions) {
        EXPECT_EQ(t.node, 1u) << "only Hill advertises";
        EXPECT_EQ(t.packet.kind, PacketKind::Advert);
        starts.push_back(t.startMicros);
    }
    ASSERT_EQ(starts.size(), 4u) << "one an interval";
    EXPECT_GT(starts[0], 0u) << "a seeded offset within the first interval";
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], 15ull * 60 * 1000 * 1000);
    EXPECT_EQ(mesh.device(0).rxCount(), 4u);
}

// A node's own power sets its range; a node on another spreading factor neither hears the others nor
// disturbs them.
TEST(NodeRadio, OwnPowerAndSpreadingFactor) {
    struct Case {
        const char* what;
        std::optional<int> power;
        std::optional<int> sf;
        bool benHears;
    };
    const Case cases[] = {
        {"the mesh's radio", std::nullopt, std::nullopt, true},
        {"Anna at -9 dBm", -9, std::nullopt, false},
        {"Anna on SF 9", std::nullopt, 9, false},
    };
    for (const Case& c : cases) {
        MeshSetup setup;
        setup.nodes = {device("Anna", 0, 0, {"#Public"}), device("Ben", 2000, 0, {"#Public"})};
        setup.nodes[0].powerDbm = c.power;
        setup.nodes[0].spreadingFactor = c.sf;
        Mesh mesh(setup);
        sendPreset(mesh, 0, publicChannel, halloPreset);
        run(mesh, 5000);
        EXPECT_EQ(transmissionsBy(mesh, 0), 1u) << c.what;
        EXPECT_EQ(mesh.device(1).previewCount(), c.benHears ? 1 : 0) << c.what;
        EXPECT_EQ(mesh.air().heard(0, 1).has_value(), c.benHears) << c.what;
    }
}

// A device that sends faster than the air carries fills its radio queue; what does not fit is
// logged for it, while another node's queue still takes its send.
TEST(MeshDrops, SendsBeyondANodesRadioQueueAreLoggedForThatNode) {
    MeshSetup setup;
    setup.hopLimit = 0;
    setup.nodes = {device("Anna", 0, 0, {"#Public"}), device("Ben", 1000, 0, {"#Public"})};
    Mesh mesh(setup);
    Simulator& anna = mesh.device(0);
    anna.goToPage(advertisePage);
    constexpr size_t adverts = mesh_limits::radioQueuePackets + 76;
    for (size_t i = 0; i < adverts; ++i) anna.key(keyEnter);
    mesh.advance(16, 0);
    Simulator& ben = mesh.device(1);
    ben.goToPage(advertisePage);
    ben.key(keyEnter);
    mesh.advance(16, 1);
    mesh.advance(60'000, std::nullopt);
    size_t bensOwn = 0;
    for (const Transmission& t : mesh.log().transmissions) bensOwn += t.packet.id.origin == 1 && t.packet.hops == 0;
    EXPECT_EQ(bensOwn, 1u) << "Ben's own queue";
    const auto& drops = mesh.log().drops;
    ASSERT_EQ(drops.size(), 76u);
    for (const Drop& drop : drops) {
        EXPECT_EQ(drop.node, 0u);
        EXPECT_EQ(drop.reason, DropReason::InFlight);
        ASSERT_TRUE(drop.packet.has_value());
        EXPECT_EQ(drop.packet->kind, PacketKind::Advert);
    }
    const std::string log = radioLogJsonLines(mesh.log(), {"Anna", "Ben"});
    EXPECT_NE(log.find("{\"event\":\"dropped\",\"node\":\"Anna\",\"at_ms\":16.000,\"reason\":\"packets in flight\","
                       "\"origin\":\"Anna\",\"packet\":" + std::to_string(mesh_limits::radioQueuePackets + 1) + ",\"kind\":\"advert\""),
              std::string::npos);
}

// first_copy of a reception says whether the node had the packet before, whatever the outcome: in a
// busy mesh where nobody listens first, both kinds of failed reception occur, and each agrees with
// the history of that node.
TEST(MeshReceptions, FirstCopySaysWhetherTheNodeHadThePacketBefore) {
    MeshSetup setup;
    setup.seed = 2;
    setup.listenBeforeTalk = false;
    setup.nodes = {device("Anna", 0, 0, {"#Public"}), device("Ben", 2000, 0, {"#Public"}),
                   device("Carl", 4000, 0, {"#Public"}), device("Dora", 6000, 0, {"#Public"}),
                   node("Hill", NodeKind::Relay, 1000, 800), node("Moor", NodeKind::Relay, 5000, 800)};
    Mesh mesh(setup);
    for (int round = 0; round < 12; ++round) {
        sendPreset(mesh, static_cast<size_t>(round % 4), publicChannel, halloPreset);
        run(mesh, 400);
    }
    run(mesh, 20000);
    std::set<std::pair<uint32_t, uint64_t>> had;  // (node, packet) a node sent or decoded
    for (const Transmission& t : mesh.log().transmissions) {
        if (t.packet.hops == 0) had.insert({t.node, uint64_t{t.packet.id.origin} << 32 | t.packet.id.number});
    }
    size_t failedFresh = 0;
    size_t failedKnown = 0;
    for (const Reception& r : mesh.log().receptions) {
        const Packet& p = mesh.log().transmissions[r.transmission].packet;
        const bool before = had.contains({r.node, uint64_t{p.id.origin} << 32 | p.id.number});
        EXPECT_EQ(r.fresh, !before) << "transmission " << r.transmission << " at node " << r.node;
        if (r.outcome == Outcome::Received) had.insert({r.node, uint64_t{p.id.origin} << 32 | p.id.number});
        if (r.outcome != Outcome::Received) (before ? failedKnown : failedFresh) += 1;
    }
    EXPECT_GT(failedFresh, 0u);
    EXPECT_GT(failedKnown, 0u);
}

}  // namespace

namespace {

// Who hears whom is kept per sender until something changes; each kind of change is seen by the
// next packet at once, while one already on the air keeps what it was sent with.
TEST(Reach, AMoveALinkRuleAndASwitchChangeWhoHearsTheNextPacket) {
    Air air(RadioSettings{}, {{0, 0}, {1000, 0}, {2000, 0}}, 0, 1);
    const auto hearersOf = [&](uint32_t from) {
        std::vector<uint32_t> nodes;
        for (const Reception& r : air.log().receptions) {
            if (air.log().transmissions[r.transmission].node == from && r.transmission + 1 == air.log().transmissions.size())
                nodes.push_back(r.node);
        }
        return nodes;
    };
    const auto send = [&](uint32_t from) {
        const uint64_t at = air.log().transmissions.empty() ? 0 : air.log().transmissions.back().endMicros + 1000;
        air.settle(air.transmit(from, Packet{}, at));
        return hearersOf(from);
    };
    EXPECT_EQ(send(0), (std::vector<uint32_t>{1, 2}));
    air.move(2, {50000, 0});
    EXPECT_EQ(send(0), (std::vector<uint32_t>{1}));
    air.setLink(0, 2, LinkRule{LinkMode::InRange, std::nullopt});
    EXPECT_EQ(send(0), (std::vector<uint32_t>{1, 2}));
    air.switchNode(1, false);
    EXPECT_EQ(send(0), (std::vector<uint32_t>{2}));
    air.switchNode(1, true);
    // Moved while its packet is on the air: the packet arrives as it was sent, to the nodes in range
    // then and with the power of the distance then; the next packet sees the move.
    const CentiDbm farther = *air.heard(0, 2);
    const uint32_t onAir = air.transmit(0, Packet{}, air.log().transmissions.back().endMicros + 1000);
    air.move(1, {60000, 0});
    air.move(2, {500, 0});
    air.settle(onAir);
    EXPECT_EQ(hearersOf(0), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(air.log().receptions.back().power, farther);
    EXPECT_EQ(send(0), (std::vector<uint32_t>{2}));
    EXPECT_GT(air.log().receptions.back().power, farther + 500) << "closer now";
}

TEST(Chatter, RelaysAndBotsSendTheirOwnMessagesAtTheirInterval) {
    MeshSetup setup;
    setup.seed = 6;
    setup.hopLimit = 0;
    setup.nodes = {device("Anna", 0, 0, {"#Public"}), relay("Hill", 1000)};
    setup.nodes[1].chatter = NodeSetup::Chatter{5 * 60 * 1000, "#Public", "Stau am Ring"};
    Mesh mesh(setup);
    run(mesh, 60 * 60 * 1000);
    EXPECT_EQ(transmissionsBy(mesh, 1), 12u);
    for (const Transmission& t : mesh.log().transmissions) EXPECT_EQ(t.packet.text, "Stau am Ring");
    Simulator& anna = mesh.device(0);
    EXPECT_EQ(anna.previewCount(), 8) << "her inbox keeps the newest eight";
    EXPECT_EQ(anna.rxCount(), 12u);
}

}  // namespace

namespace {

// A discovery request reaches the neighbours only; each relay among them answers with an advert of
// its own, for its neighbours only, and the asking device counts both answers.
TEST(Discovery, NeighbouringRelaysAnswerWithTheirAdverts) {
    constexpr int discoveryPage = 12;
    MeshSetup setup;
    setup.seed = 5;
    setup.nodes = {device("Anna", 0, 0, {"#Public"}), relay("Hill", 1000), relay("Moor", 2000), relay("Far", 5000)};
    Mesh mesh(setup);
    Simulator& anna = mesh.device(0);
    anna.goToPage(discoveryPage);
    anna.key(keyEnter);
    mesh.advance(16, 0);
    run(mesh, 20000);
    std::vector<std::pair<std::string, PacketKind>> sent;
    for (const Transmission& t : mesh.log().transmissions) sent.emplace_back(mesh.node(t.node).name, t.packet.kind);
    ASSERT_EQ(sent.size(), 3u) << "nothing is forwarded";
    EXPECT_EQ(sent[0], (std::pair<std::string, PacketKind>{"Anna", PacketKind::Discovery}));
    EXPECT_EQ(std::set(sent.begin() + 1, sent.end()),
              (std::set<std::pair<std::string, PacketKind>>{{"Hill", PacketKind::Advert}, {"Moor", PacketKind::Advert}}));
    EXPECT_EQ(mesh.device(0).rxCount(), 2u);
}

}  // namespace
