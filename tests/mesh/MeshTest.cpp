#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mesh/Mesh.h"
#include "tests/mesh/MeshSupport.h"
#include "tests/support/TimeZone.h"

namespace {

using namespace mesh;
using namespace mesh_test;

// A device on the channel, two relays and another device in a row, each only in range of its neighbours.
MeshSetup chain(uint32_t hopLimit) {
    MeshSetup setup;
    setup.seed = 3;
    setup.hopLimit = hopLimit;
    setup.nodes = {device("A", 0, 0, {"#Varnel"}), relay("R1", 2500), relay("R2", 5000), relay("R3", 7500),
                   device("E", 10000, 0, {"#Varnel"})};
    return setup;
}

// Anna asks the bot two hops away; Carl waits for an answer of its own that never comes; Ben lacks
// the channel; Dora only listens.
MeshSetup askingMesh() {
    MeshSetup setup;
    setup.seed = 7;
    setup.nodes = {device("Anna", 0, 0, {"#Public", "#Varnel"}), relay("Hill", 2500), meteoBot("Meteo", 5000),
                   device("Ben", 4800, 300, {"#Public"}), device("Carl", 5200, 0, {"#Varnel"}),
                   device("Dora", 5000, 400, {"#Varnel"})};
    return setup;
}

// Dora's inbox view: the newest reception on her screen.
void openInbox(Simulator& sim) {
    sim.goToPage(6);
    sim.key(keyEnter);
    sim.key(keyDown);
    sim.key(keyEnter);
}

void playAsking(Mesh& mesh) {
    openInbox(mesh.device(5));
    sendPreset(mesh, 0, varnelChannel, meteoPreset);
    run(mesh, 10000);
    sendPreset(mesh, 4, varnelChannel, floodPreset);
    run(mesh, 15000);
}

std::string logText(const Mesh& mesh) {
    std::string text;
    for (const Transmission& t : mesh.log().transmissions) {
        text += std::to_string(t.node) + " " + std::to_string(t.packet.id.origin) + "/" +
                std::to_string(t.packet.id.number) + " h" + std::to_string(t.packet.hops) + " " +
                std::to_string(t.startMicros) + "-" + std::to_string(t.endMicros) + " " + t.packet.text + "\n";
    }
    for (const Reception& r : mesh.log().receptions) {
        text += std::to_string(r.transmission) + ">" + std::to_string(r.node) + " " + outcomeName(r.outcome) + " " +
                std::to_string(r.power) + (r.fresh ? " fresh" : "") + "\n";
    }
    return text;
}

std::vector<std::vector<uint8_t>> deviceFrames(Mesh& mesh) {
    std::vector<std::vector<uint8_t>> frames;
    for (size_t node = 0; node < mesh.size(); ++node) {
        if (mesh.node(node).kind != NodeKind::Device) continue;
        Simulator& sim = mesh.device(node);
        sim.render();
        frames.emplace_back(sim.buffer(), sim.buffer() + 1024);
    }
    return frames;
}

}  // namespace

TEST(MeshFlood, HopLimitAndDuplicatesOnAChainOfFive) {
    struct Case {
        uint32_t hopLimit;
        size_t transmissions;
        int receivedAtEnd;
    };
    for (const Case c : {Case{3, 4, 1}, Case{2, 3, 0}}) {
        Mesh mesh(chain(c.hopLimit));
        sendPreset(mesh, 0, varnelChannel, meteoPreset);
        run(mesh, 20000);
        EXPECT_EQ(mesh.log().transmissions.size(), c.transmissions) << "hop limit " << c.hopLimit;
        for (size_t node = 0; node < mesh.size(); ++node) {
            EXPECT_LE(transmissionsBy(mesh, node), 1u) << "node " << node << " sent a packet twice";
        }
        EXPECT_EQ(mesh.device(4).previewCount(), c.receivedAtEnd) << "hop limit " << c.hopLimit;
        size_t duplicates = 0;
        for (const Reception& r : mesh.log().receptions) duplicates += r.outcome == Outcome::Received && !r.fresh;
        EXPECT_GE(duplicates, 2u) << "the sender and R1 hear the next forward again";
    }
}

TEST(MeshChannels, OnlyTheAskingDeviceSeesItsAnswerVerified) {
    Mesh mesh(askingMesh());
    playAsking(mesh);
    Simulator& anna = mesh.device(0);
    EXPECT_EQ(anna.quickPage(), quickVerified);
    EXPECT_EQ(anna.previewCount(), 2);  // the answer and Carl's question
    Simulator& carl = mesh.device(4);
    EXPECT_EQ(carl.quickPage(), quickWaiting) << "a plain message and another's answer do not end a wait";
    EXPECT_EQ(carl.previewCount(), 2);  // Anna's question and its answer
    EXPECT_EQ(mesh.device(3).previewCount(), 0) << "Ben has no Varnel channel";
    uint32_t heardByBen = 0;
    for (const Reception& r : mesh.log().receptions) heardByBen += r.node == 3 && r.outcome == Outcome::Received;
    EXPECT_GT(heardByBen, 0u);
    EXPECT_EQ(mesh.device(3).rxCount(), heardByBen) << "his radio counts every packet it decoded";
}

TEST(MeshReset, ADeviceResetAfterSendingGoesOnSendingNewPackets) {
    Mesh mesh(chain(3));
    sendPreset(mesh, 0, varnelChannel, floodPreset);
    run(mesh, 10000);
    ASSERT_EQ(transmissionsBy(mesh, 0), 1u);
    mesh.device(0).resetPreservingSettings();  // the device's send count starts over
    run(mesh, 5000);
    EXPECT_EQ(transmissionsBy(mesh, 0), 1u) << "a RESET sends nothing";
    sendPreset(mesh, 0, varnelChannel, floodPreset);
    run(mesh, 10000);
    ASSERT_EQ(transmissionsBy(mesh, 0), 2u);
    size_t heardByE = 0;
    for (const Reception& r : mesh.log().receptions) heardByE += r.node == 4 && r.fresh;
    EXPECT_EQ(heardByE, 2u) << "the packet after the RESET is new: it crosses the chain to E";
}

TEST(MeshDeterminism, SameSetupSameLogAndFramesWhateverTheTimeZone) {
    const auto once = [] {
        Mesh mesh(askingMesh());
        playAsking(mesh);
        return std::make_pair(logText(mesh), deviceFrames(mesh));
    };
    const auto first = once();
    EXPECT_EQ(first, once());
    const auto elsewhere = inTimeZone("Pacific/Kiritimati", once);
    EXPECT_EQ(first, elsewhere);
}

// Dora is only ever reached by the mesh; a lone Simulator given her inputs and what the log shows
// of her radio, at the same times, draws the same frame: her first copies of messages as receptions,
// every other packet she decoded and every one she sent (she forwards) as the radio's counts.
TEST(MeshIsolation, AListeningDeviceDrawsWhatALoneSimulatorDraws) {
    Mesh mesh(askingMesh());
    playAsking(mesh);
    constexpr uint32_t dora = 5;
    Simulator& meshDora = mesh.device(dora);
    meshDora.render();
    const std::vector<uint8_t> meshFrame(meshDora.buffer(), meshDora.buffer() + 1024);

    Simulator lone;
    const RadioSettings& r = mesh.radio();
    lone.setSimRadio(r.frequencyMhz, r.spreadingFactor, r.bandwidthKhz, r.codingRate, r.powerDbm);
    for (uint32_t slot = 0; slot < 8; ++slot) lone.setSimChannel(slot, slot == 0 ? "#Varnel" : "");
    lone.render();
    openInbox(lone);
    struct Heard {
        uint64_t atMicros;
        const Packet* delivered;  // null: only counted
        bool sent;
    };
    std::vector<Heard> radio;
    for (const Transmission& t : mesh.log().transmissions) {
        if (t.node == dora) radio.push_back({t.startMicros, nullptr, true});
    }
    for (const Reception& r : mesh.log().receptions) {
        if (r.node != dora || r.outcome != Outcome::Received) continue;
        const Packet& packet = mesh.log().transmissions[r.transmission].packet;
        radio.push_back({r.atMicros, r.fresh && packet.kind == PacketKind::Message ? &packet : nullptr, false});
    }
    std::stable_sort(radio.begin(), radio.end(), [](const Heard& a, const Heard& b) { return a.atMicros < b.atMicros; });
    uint64_t at = 0;
    int deliveries = 0;
    for (const Heard& heard : radio) {
        const uint64_t arrival = (heard.atMicros + 999) / 1000;
        lone.advance(static_cast<uint32_t>(arrival - at));
        at = arrival;
        if (heard.delivered) {
            const Packet& p = *heard.delivered;
            lone.receiveSimulated(p.channel.c_str(), p.sender.c_str(), p.text.c_str(), true, true, false);
            ++deliveries;
        } else {
            lone.event(heard.sent ? Simulator::TxPacket : Simulator::RxPacket);
        }
    }
    lone.advance(static_cast<uint32_t>(mesh.nowMs() - at));
    lone.render();
    EXPECT_EQ(deliveries, 3);  // Anna's question, its answer, Carl's question
    EXPECT_GT(radio.size(), 3u) << "she forwards and hears copies too";
    EXPECT_EQ(std::vector<uint8_t>(lone.buffer(), lone.buffer() + 1024), meshFrame);
    EXPECT_EQ(lone.previewCount(), meshDora.previewCount());
    EXPECT_EQ(lone.rxCount(), meshDora.rxCount());
    EXPECT_STREQ(lone.state(), meshDora.state());
}

TEST(MeshBots, AnswerEachOfTheirCommandsAndMissASeededShare) {
    constexpr int quickNoReply = 12;
    struct Case {
        uint32_t missPpm;
        int stateAfterEach;
        size_t answers;
    };
    for (const Case c : {Case{0, quickVerified, 2}, Case{1000000, quickNoReply, 0}}) {
        MeshSetup setup;
        NodeSetup bot = meteoBot("Meteo", 1000);
        bot.answers.push_back({"Hochwasser", "Pegel normal"});  // matched ignoring case
        bot.missPpm = c.missPpm;
        setup.nodes = {device("Anna", 0, 0, {"#Varnel"}), bot};
        Mesh mesh(setup);
        for (unsigned preset : {meteoPreset, floodPreset}) {
            sendPreset(mesh, 0, varnelChannel, preset);
            run(mesh, 35000);
            EXPECT_EQ(mesh.device(0).quickPage(), c.stateAfterEach) << "miss " << c.missPpm << " preset " << preset;
        }
        EXPECT_EQ(transmissionsBy(mesh, 1) - 2, c.answers) << "besides forwarding both questions";
    }
}

// A switched-off node's radio drops out: an off relay breaks the chain, an off sender puts nothing
// on the air, an off receiver hears nothing; switched on again, the chain carries the next packet.
TEST(MeshSwitch, AnOffNodeNeitherSendsNorHears) {
    struct Case {
        const char* what;
        size_t off;
        size_t transmissions;
    };
    for (const Case c : {Case{"relay R1 off", 1, 1}, Case{"sender A off", 0, 0}, Case{"receiver E off", 4, 4}}) {
        Mesh mesh(chain(3));
        mesh.switchNode(c.off, false);
        sendPreset(mesh, 0, varnelChannel, meteoPreset);
        run(mesh, 20000);
        EXPECT_EQ(mesh.log().transmissions.size(), c.transmissions) << c.what;
        EXPECT_EQ(mesh.device(4).previewCount(), 0) << c.what;
        for (const Reception& r : mesh.log().receptions) EXPECT_NE(r.node, c.off) << c.what << " heard a packet";

        mesh.switchNode(c.off, true);
        sendPreset(mesh, 0, varnelChannel, floodPreset);
        run(mesh, 20000);
        EXPECT_EQ(mesh.device(4).previewCount(), 1) << c.what << ", switched on again";
    }
}
