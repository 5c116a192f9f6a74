// What a device sees of its mesh: the packets its actions send, its own pages fed by its radio, the
// frame after `on:`, and the radio log of a run that failed.
#include "tests/scenario/ScenarioSupport.h"

#include "mesh/RadioLogText.h"
#include "runner/ScenarioRun.h"
#include "scenario/TextPattern.h"

#include <fstream>
#include <iterator>
#include <regex>

namespace {

using namespace scenario_test;

// Anna, Ben and Carl in a row, 2.5 km apart: Anna and Carl hear only Ben, who forwards once (hop
// limit 1). Carl has no channel, so no message reaches his inbox.
std::string row(const std::string& steps, const std::string& meshExtra = "") {
    return "version: 1\nmesh:\n  seed: 5\n  hop-limit: 1\n" + meshExtra +
           "  nodes:\n"
           "    - {name: Anna, kind: device, at: [0, 0], channels: [Public]}\n"
           "    - {name: Ben, kind: device, at: [2500, 0], channels: [Public]}\n"
           "    - {name: Carl, kind: device, at: [5000, 0], channels: []}\n"
           "steps:\n" +
           steps;
}

// Quick TX, channels, Public, the preview of "Hallo", send.
const std::string sendHallo = "  - page: Messages\n  - key: [enter, enter, enter, enter, enter]\n";
const std::string advertise = "  - page: Advertise\n  - key: enter\n";

std::string logOf(const Played& played) {
    const auto& mesh = *played.result.mesh;
    return mesh::radioLogJsonLines(mesh.log, mesh.names);
}

bool shows(const std::vector<uint8_t>& frame, const std::string& text, int x, int y) {
    const scenario::PatternResult drawn = scenario::drawPattern(text, 1, std::pair{x, y});
    EXPECT_TRUE(drawn.error.empty()) << drawn.error;
    return scenario::appears(drawn.pattern, frame.data());
}

bool showsAnywhere(const std::vector<uint8_t>& frame, const std::string& text) {
    return scenario::appears(scenario::drawPattern(text, 1, std::nullopt).pattern, frame.data());
}

TEST(MeshSends, AnAdvertAfterATextGoesOutAsAnAdvert) {
    const Played played = playYaml(row("  - on: Anna\n" + sendHallo + "  - wait: 5s\n" + advertise +
                                       "  - wait: 5s\n  - on: Ben\n  - expect: {previews: 1}\n"));
    ASSERT_EQ(firstFailure(played), "") << "Ben's inbox holds Hallo once";
    const mesh::RadioLog& log = played.result.mesh->log;
    std::vector<const mesh::Transmission*> byAnna;
    for (const mesh::Transmission& t : log.transmissions) {
        if (t.node == 0) byAnna.push_back(&t);
    }
    ASSERT_EQ(byAnna.size(), 2u);
    EXPECT_EQ(byAnna[0]->packet.kind, mesh::PacketKind::Message);
    EXPECT_EQ(byAnna[0]->packet.text, "Hallo");
    EXPECT_EQ(byAnna[1]->packet.kind, mesh::PacketKind::Advert);
    EXPECT_EQ(byAnna[1]->packet.text, "");
    EXPECT_EQ(byAnna[1]->packet.payloadBytes(), 16u + 4u) << "the header and the name";
    EXPECT_NE(logOf(played).find("\"node\":\"Anna\",\"origin\":\"Anna\",\"packet\":2,\"kind\":\"advert\""),
              std::string::npos)
        << logOf(played);
}

// Anna sends; Ben receives and forwards; Carl receives Ben's forward; Anna hears it again. Each
// device's Diagnostics and Live Radio pages count what its radio did; an advert reaches the Recent
// adverts of those who heard it, in place of the demo row.
TEST(MeshDevicePages, FedByTheRadio) {
    struct Device {
        const char* name;
        const char* rx;         // Diagnostics, first line
        const char* tx;         // Diagnostics, second line
        const char* live;       // Live Radio / GPS counters
        const char* firstAdvert;  // Recent adverts, first row
    };
    struct Case {
        const char* what;
        std::string steps;
        std::vector<Device> devices;
    };
    const Case cases[] = {
        {"a text",
         sendHallo,
         {{"Anna", "RX 1", "TX 1 E0", "R1 T1 E0", "DEMO NODE B"},
          {"Ben", "RX 1", "TX 1 E0", "R1 T1 E0", "DEMO NODE B"},
          {"Carl", "RX 1", "TX 0 E0", "R1 T0 E0", "DEMO NODE B"}}},
        {"an advert",
         advertise,
         {{"Anna", "RX 1", "TX 1 E0", "R1 T1 E0", "DEMO NODE B"},
          {"Ben", "RX 1", "TX 1 E0", "R1 T1 E0", "Anna"},
          {"Carl", "RX 1", "TX 0 E0", "R1 T0 E0", "Anna"}}},
    };
    for (const Case& c : cases) {
        std::string steps = "  - on: Anna\n" + c.steps + "  - wait: 10s\n";
        for (const Device& d : c.devices) {
            const std::string name = d.name;
            steps += "  - on: " + name + "\n  - page: Diagnostics\n  - snapshot: diag-" + name +
                     "\n  - page: Live Radio / GPS\n  - snapshot: live-" + name +
                     "\n  - page: Recent adverts\n  - snapshot: adverts-" + name + "\n";
        }
        const Played played = playYaml(row(steps));
        ASSERT_EQ(firstFailure(played), "") << c.what;
        const auto& frames = played.sink.frames;
        for (const Device& d : c.devices) {
            const std::string name = d.name;
            const std::string where = std::string(c.what) + ", " + name;
            EXPECT_TRUE(shows(frames.at("diag-" + name), d.rx, 0, 20)) << where << ": " << d.rx;
            EXPECT_TRUE(shows(frames.at("diag-" + name), d.tx, 0, 30)) << where << ": " << d.tx;
            EXPECT_TRUE(shows(frames.at("live-" + name), d.live, 0, 29)) << where << ": " << d.live;
            EXPECT_TRUE(shows(frames.at("adverts-" + name), d.firstAdvert, 0, 20)) << where << ": " << d.firstAdvert;
            if (std::string(d.firstAdvert) != "DEMO NODE B") {
                EXPECT_FALSE(showsAnywhere(frames.at("adverts-" + name), "DEMO NODE B")) << where;
                EXPECT_TRUE(showsAnywhere(frames.at("adverts-" + name), "10s")) << where << ": heard 10 s ago";
            }
        }
    }
}

// Ben's screen after `on: Ben` is his screen at the mesh's moment, not the frame he last drew.
TEST(MeshOn, TheNextStepSeesTheDeviceAsItIsNow) {
    const std::string steps =
        "  - on: Anna\n  - wait: 2000ms\n  - snapshot: anna\n  - on: Ben\n  - snapshot: ben\n"
        "  - expect-text: Norrvale\n";
    const Played played = playYaml("start: {boot: splash}\n" + row(steps));
    ASSERT_EQ(firstFailure(played), "");
    EXPECT_EQ(played.sink.frames.at("ben"), played.sink.frames.at("anna")) << "both booted 2 s ago";
}

// However a mesh run ends, the radio log holds what went on the air until then.
TEST(MeshFailedRun, KeepsItsRadioLog) {
    const std::string before = "  - on: Anna\n" + sendHallo + "  - wait: 5s\n";
    const char* failing[] = {
        "  - expect: {previews: 9}\n",
        "  - expect-radio: {sent: 99}\n",
        "  - wait-text: {text: never shown, timeout: 1s}\n",
    };
    for (const char* step : failing) {
        const Played played = playYaml(row(before + step + "  - wait: 1s\n  - snapshot: after\n"));
        EXPECT_FALSE(played.result.passed()) << step;
        ASSERT_TRUE(played.result.mesh.has_value()) << step;
        EXPECT_EQ(played.result.mesh->log.transmissions.size(), 2u) << step << ": Anna's message and Ben's forward";
    }
}

// A switched-off radio refuses the device's message (its Quick TX shows the failure) and drops its
// advert; both are logged, counted and checked with expect-radio's dropped.
TEST(MeshDrops, ARadioSwitchedOffDropsWhatTheDeviceSends) {
    constexpr int quickTxFailed = 7;
    const Played played =
        playYaml(row("  - on: Anna\n  - switch-off: Anna\n" + sendHallo + "  - wait: 2s\n  - expect: {quick-tx: " +
                     std::to_string(quickTxFailed) + "}\n" + advertise +
                     "  - wait: 2s\n  - expect-radio: {sent: 0, dropped: 2}\n  - expect-radio: {dropped: 3}\n"));
    EXPECT_EQ(firstFailure(played), "20: radio: dropped is 2, expected 3");
    const std::string log = logOf(played);
    EXPECT_NE(log.find("{\"event\":\"dropped\",\"node\":\"Anna\",\"at_ms\":"), std::string::npos) << log;
    EXPECT_NE(log.find("\"reason\":\"radio off\",\"kind\":\"message\"}"), std::string::npos) << log;
    EXPECT_NE(log.find("\"reason\":\"radio off\",\"origin\":\"Anna\",\"packet\":1,\"kind\":\"advert\""),
              std::string::npos)
        << log;
}

TEST(MeshFileErrors, PairsNamesAndRadioOfNodes) {
    struct Case {
        std::string file;
        const char* error;
    };
    const std::string anna = "    - {name: Anna, kind: device, at: [0, 0]}\n";
    const auto mesh = [](const std::string& body) { return "version: 1\nmesh:\n" + body + "steps: [home]\n"; };
    const Case cases[] = {
        {mesh("  nodes:\n" + anna + "    - {name: Hill, kind: relay, at: [1, 1]}\n  links:\n"
              "    - {between: [Anna, Hill], mode: in-range}\n    - {between: [Hill, Anna], loss: 0.5}\n"),
         "8:7: mesh: links has a second rule for Hill and Anna (the first is on line 7); one rule per pair"},
        {mesh("  nodes:\n" + anna + "    - {name: anna, kind: relay, at: [1, 1]}\n"),
         "5:14: node name \"anna\" differs only in letter case from \"Anna\" on line 4; give the nodes names that "
         "differ in more than case"},
        {mesh("  listen-before-talk: sometimes\n  nodes:\n" + anna),
         "3:23: mesh: listen-before-talk needs true or false; got \"sometimes\""},
        {mesh("  nodes:\n    - {name: Anna, kind: device, at: [0, 0], power: 30}\n"),
         "4:53: node Anna: power (dBm) needs a whole number from -9 to 22; got \"30\""},
        {mesh("  nodes:\n    - {name: Anna, kind: device, at: [0, 0], sf: 6}\n"),
         "4:50: node Anna: sf needs a whole number from 7 to 12; got \"6\""},
        {mesh("  nodes:\n    - {name: Anna, kind: device, at: [0, 0], advert-every: 10s}\n"),
         "4:60: node Anna: advert-every: 10s is outside the limits 1min to 24h"},
        {mesh("  nodes:\n" + anna + "    - {name: Hill, kind: relay, at: [1, 1], chatter: {every: 5min, text: Hi}}\n"),
         "5:54: node Hill: chatter needs \"channel\""},
        {mesh("  nodes:\n" + anna + "    - {name: Hill, kind: relay, at: [1, 1], chatter: {every: 1s, channel: Public, "
              "text: Hi}}\n"),
         "5:62: node Hill: chatter: every: 1s is outside the limits 10s to 24h"},
        {mesh("  nodes:\n    - {name: Anna, kind: device, at: [0, 0], chatter: {every: 5min, channel: Public, text: "
              "Hi}}\n"),
         "4:46: a device node: unknown key \"chatter\" (known: name, kind, at, power, sf, advert-every, traffic, jitter, channels)"},
        {mesh("  nodes:\n" + [] {
             std::string devices;
             for (int i = 0; i <= 1024; ++i) devices += "    - {name: D" + std::to_string(i) + ", kind: device, at: [0, 0]}\n";
             return devices;
         }()),
         "1028:7: mesh: nodes has more than 1024 devices; relays and bots may make up the rest of the 4096 nodes"},
    };
    for (const Case& c : cases) EXPECT_EQ(firstError(c.file), c.error) << c.file;
}

// Switched off, listening before talking leaves the example's traffic exactly as it was before the
// mesh listened: the stored log was written then (before packets had a kind, and receptions an SNR,
// in the log).
TEST(ListenBeforeTalk, SwitchedOffTheExampleSendsAsBefore) {
    runner::LoadedScenario loaded = runner::loadScenarioFile("scenarios/mesh/bot-answer-two-hops.yaml");
    ASSERT_TRUE(loaded.failures.empty());
    loaded.scenario.mesh->listenBeforeTalk = false;
    RecordingSink sink;
    const scenario::PlayResult result = scenario::play(loaded.scenario, sink);
    const std::string log = std::regex_replace(mesh::radioLogJsonLines(result.mesh->log, result.mesh->names),
                                               std::regex(",\"kind\":\"[a-z]+\"|,\"snr_db\":-?[0-9]+\\.[0-9]+"), "");
    std::ifstream stored("tests/scenario/mesh-logs/bot-answer-two-hops-before-listen-before-talk.jsonl");
    EXPECT_EQ(log, std::string(std::istreambuf_iterator<char>(stored), std::istreambuf_iterator<char>()));
}

}  // namespace
