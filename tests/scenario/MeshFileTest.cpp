#include "tests/scenario/ScenarioSupport.h"
#include "tests/support/TimeZone.h"

#include "mesh/RadioLogText.h"
#include "scenario/play/MeshPlay.h"
#include "scenario/write/MeshText.h"
#include "simulator/ScriptedInput.h"
#include "web/lab/WebLab.h"

namespace {

using namespace scenario_test;

// A mesh of two devices and a relay under the usual header, then the given steps.
std::string meshFile(const std::string& nodes, const std::string& steps = "  - on: Anna\n") {
    return "version: 1\nmesh:\n  seed: 3\n  nodes:\n" + nodes + "steps:\n" + steps;
}

const std::string twoDevices =
    "    - {name: Anna, kind: device, at: [0, 0], channels: [Public]}\n"
    "    - {name: Hill, kind: relay, at: [500, 0]}\n"
    "    - {name: Ben, kind: device, at: [1000, 0], channels: [Public]}\n";

TEST(MeshFileErrors, NodesAndTheirValues) {
    struct Case {
        std::string file;
        const char* error;
    };
    const Case cases[] = {
        {meshFile(twoDevices, "  - on: Bne\n"),
         "9:9: on needs a node of the mesh (Anna, Hill, Ben); got \"Bne\"; did you mean \"Ben\"?"},
        {meshFile(twoDevices, "  - on: Hill\n"), "9:9: on: \"Hill\" is not a device; the steps act on devices only"},
        {meshFile(twoDevices + "    - {name: Anna, kind: relay, at: [9, 9]}\n"),
         "8:14: node name \"Anna\" is already taken by the node on line 5"},
        {meshFile("    - {name: Anna, kind: device, at: [2000000, 0]}\n"),
         "5:39: node Anna: at: x needs a number from -1000000 to 1000000 with at most three decimals; got "
         "\"2000000\""},
        {meshFile("    - {name: Anna, kind: device, at: [0]}\n"), "5:38: node Anna: at needs [x, y] in metres"},
        {meshFile("    - {name: Anna, kind: device, at: [0, 0]}\n    - {name: Meteo, kind: bot, at: [1, 1], answers: "
                  "{meteo: dry}}\n"),
         "6:7: a bot node needs \"channel\""},
        {meshFile("    - {name: Anna, kind: device, at: [0, 0]}\n    - {name: Hill, kind: relay, at: [1, 1], "
                  "channels: [Public]}\n"),
         "6:45: a relay node: unknown key \"channels\" (known: name, kind, at, power, sf, advert-every, traffic, jitter, chatter)"},
        {meshFile("    - {name: Anna, kind: dvice, at: [0, 0]}\n"),
         "5:26: node kind needs one of device, relay, bot; got \"dvice\"; did you mean \"device\"?"},
        {meshFile("    - {name: Hill, kind: relay, at: [0, 0]}\n"),
         "5:5: mesh: nodes needs at least one device for the steps to act on"},
        {meshFile("    - {name: \" Anna\", kind: device, at: [0, 0]}\n"),
         "5:14: node name \" Anna\" needs 1 to 21 printable ASCII characters, without spaces at either end"},
        {withSteps("  - on: Anna\n"), "3:9: on needs a mesh: section in the file"},
    };
    for (const Case& c : cases) EXPECT_EQ(firstError(c.file), c.error) << c.file;
}

TEST(MeshFileErrors, RadioLinksStepsAndLimits) {
    struct Case {
        std::string file;
        const char* error;
    };
    // The loop includes 4096 itself, so it makes 4097 nodes, N0 to N4096, one more than the limit.
    std::string tooMany;
    for (int i = 0; i <= 4096; ++i) tooMany += "    - {name: N" + std::to_string(i) + ", kind: relay, at: [0, 0]}\n";
    const Case cases[] = {
        {"version: 1\nmesh:\n  radio: {sf: 13}\n  nodes:\n" + twoDevices + "steps: [home]\n",
         "3:15: mesh: radio: sf needs a whole number from 7 to 12; got \"13\""},
        {"version: 1\nmesh:\n  radio: {bandwidth: 200}\n  nodes:\n" + twoDevices + "steps: [home]\n",
         "3:22: mesh: radio: bandwidth (kHz) needs one of 125, 250, 500; got \"200\"; did you mean \"250\"?"},
        {"version: 1\nmesh:\n  radio: {frequency: 2400}\n  nodes:\n" + twoDevices + "steps: [home]\n",
         "3:22: mesh: radio: frequency (MHz) needs a number from 137 to 1020 with at most three decimals; got "
         "\"2400\""},
        {"version: 1\nmesh:\n  loss: 1.5\n  nodes:\n" + twoDevices + "steps: [home]\n",
         "3:9: mesh: loss needs a number from 0 to 1 with at most three decimals; got \"1.5\""},
        {"version: 1\nmesh:\n  nodes:\n" + twoDevices + "  links:\n    - {between: [Anna, Hil]}\nsteps: [home]\n",
         "8:24: mesh: links: between needs a node of the mesh (Anna, Hill, Ben); got \"Hil\"; did you mean "
         "\"Hill\"?"},
        {"version: 1\nmesh:\n  nodes:\n" + tooMany + "steps: [home]\n",
         "4:5: mesh: nodes needs a list of 1 to 4096 nodes; got 4097"},
        {meshFile(twoDevices, "  - expect-radio: {sent: 1, heard-by: {Bob: 1}}\n"),
         "9:40: expect-radio: heard-by needs a node of the mesh (Anna, Hill, Ben); got \"Bob\"; did you mean "
         "\"Ben\"?"},
        {meshFile(twoDevices, "  - expect-radio: {}\n"),
         "9:19: expect-radio needs at least one of sent, lost, collisions, dropped, heard-by, sent-by"},
        {meshFile(twoDevices, "  - move: {node: Ben, to: [0, x]}\n"),
         "9:31: move: to: y needs a number from -1000000 to 1000000 with at most three decimals; got \"x\""},
        {meshFile(twoDevices, "  - link: {between: [Ben, Ben]}\n"), "9:27: link: a link joins two different nodes"},
        {meshFile(twoDevices, "  - switch-off: Hil\n"),
         "9:17: switch-off needs a node of the mesh (Anna, Hill, Ben); got \"Hil\"; did you mean \"Hill\"?"},
        {meshFile(twoDevices, "  - switch-on: [Hill]\n"),
         "9:16: switch-on needs a node of the mesh (Anna, Hill, Ben); got a list"},
    };
    for (const Case& c : cases) EXPECT_EQ(firstError(c.file), c.error) << c.file;
}

// Two runs of one mesh file, and a third in another time zone: the same frames and the same radio log.
TEST(MeshFilePlay, SameFileSameFramesAndRadioLog) {
    // The expectations inside the steps make sure that there is traffic to compare: Ben must hold
    // one preview and Hill must have sent once out of three transmissions. Without them, two runs
    // in which nothing was sent would be equal as well.
    const std::string file = meshFile(twoDevices,
                                      "  - on: Anna\n  - page: Messages\n  - key: [enter, enter, enter, enter, enter]\n"
                                      "  - wait: 3s\n  - snapshot: anna\n  - on: Ben\n  - expect: {previews: 1}\n"
                                      "  - snapshot: ben\n  - expect-radio: {sent: 3, sent-by: {Hill: 1}}\n");
    // Plays the file from the start on every call. The pair holds its own copy of the frames and
    // the log as text, so it stays valid after played is gone, and one comparison covers both.
    const auto once = [&] {
        Played played = playYaml(file);
        EXPECT_TRUE(played.result.passed()) << (played.result.failures.empty() ? "" : played.result.failures[0].message);
        const auto& mesh = *played.result.mesh;
        return std::make_pair(played.sink.frames, mesh::radioLogJsonLines(mesh.log, mesh.names));
    };
    const auto first = once();
    EXPECT_EQ(first.first.size(), 2u);
    // Anna's and Ben's screens must differ; otherwise the comparisons below could not tell whether
    // "on: Ben" changed the device being drawn.
    EXPECT_NE(first.first.at("anna"), first.first.at("ben"));
    EXPECT_EQ(first, once());
    // The offset of this zone from UTC is not a whole number of hours, so a local time slipping
    // into a frame or the log would change its minutes too.
    const auto elsewhere = inTimeZone("America/St_Johns", once);
    EXPECT_EQ(first, elsewhere);
}

// MENU clicks take their own time on the device, and the whole mesh moves on with it: alike in the
// runner, in the mesh window's play and on the page, which all go through MeshPlay::perform.
TEST(MeshFilePlay, MenuClicksMoveTheWholeMeshOn) {
    const uint32_t clicks = scripted::menuClicksDurationMs(2);
    const Played played = playYaml(meshFile(twoDevices, "  - on: Ben\n  - menu: 2\n"));
    EXPECT_EQ(played.result.simulatedMs, clicks);

    const scenario::Compiled compiled = compileYaml(meshFile(twoDevices));
    ASSERT_TRUE(compiled.ok());
    scenario::MeshPlay play(*compiled.scenario.mesh);
    const uint64_t before = play.mesh().nowMs();
    play.perform(scenario::MenuClicks{2});
    EXPECT_EQ(play.mesh().nowMs(), before + clicks);

    WebLab page;
    page.replay(compiled.scenario);
    while (page.replaying()) page.replayNext();
    // The map's JSON opens with the mesh's time: {"now_ms":N,...
    const auto pageNow = [&] { return std::stoull(page.mesh()->mapJson().substr(10)); };
    const uint64_t pageBefore = pageNow();
    page.menu(2);
    EXPECT_EQ(pageNow(), pageBefore + clicks);
}

// The window writes its mesh back into the file it records: every value the reader takes comes back
// the same, including decimals, negative positions, quoted names and texts, bots and link rules.
TEST(MeshText, SectionAndStepsReadBackAsWritten) {
    const std::string section =
        "mesh:\n  seed: 9\n  hop-limit: 2\n  loss: 0.05\n  listen-before-talk: false\n"
        "  radio: {frequency: 868.1, sf: 9, bandwidth: 125, coding-rate: 6, power: -3}\n  nodes:\n"
        "    - {name: Anna, kind: device, at: [-0.5, 12.25], channels: [Public, \"Var nel\"]}\n"
        "    - {name: \"Hill 2\", kind: relay, at: [2500, -700], power: 14, sf: 10, advert-every: 15min, chatter: "
        "{every: 5min, channel: Public, text: \"Hallo, Stadt\"}}\n"
        "    - {name: Meteo, kind: bot, at: [5000, 0], channel: Varnel, answers: {meteo: \"21 C, dry\", "
        "\"Wind?\": \"3 \\\"Bft\\\"\"}, delay: 1500ms, miss: 0.125}\n"
        "  links:\n    - {between: [Anna, Meteo], mode: out-of-range}\n    - {between: [\"Hill 2\", Meteo], loss: 0.3}\n";
    const scenario::Compiled read = compileYaml("version: 1\n" + section + "steps: [home]\n");
    ASSERT_TRUE(read.ok()) << (read.errors.empty() ? "" : read.errors[0].message);
    const mesh::MeshSetup& setup = *read.scenario.mesh;
    // The written text is not compared with section, because the writer may lay out the same
    // values differently; it is compared with its own second writing further down.
    const std::string written = scenario::meshSectionText(setup);
    // Steps refer to nodes by their position in the list, here 0 for Anna, 1 for Hill 2 and 2 for
    // Meteo, and the setup supplies the names for the text. A name with a space comes out in
    // quotes, a plain one without.
    const std::string steps = "  - " + scenario::meshStepText(scenario::OnNode{0}, setup) + "\n  - " +
                              scenario::meshStepText(scenario::MoveNode{1, {-12.5, 3}}, setup) + "\n  - " +
                              scenario::meshStepText(scenario::SwitchNode{1, false}, setup) + "\n  - " +
                              scenario::meshStepText(scenario::SwitchNode{2, true}, setup) + "\n";
    EXPECT_EQ(steps, "  - on: Anna\n  - move: {node: \"Hill 2\", to: [-12.5, 3]}\n  - switch-off: \"Hill 2\"\n"
                     "  - switch-on: Meteo\n");
    // The written steps are compiled together with the written section, because their node names
    // are only valid against the nodes of that mesh.
    const scenario::Compiled again = compileYaml("version: 1\n" + written + "steps:\n" + steps);
    ASSERT_TRUE(again.ok()) << written << (again.errors.empty() ? "" : again.errors[0].message);
    // Writing what was read back must give the same text again. A value lost in the first writing
    // would be missing from both texts and go unnoticed here, which is why the values are also
    // checked one by one below.
    EXPECT_EQ(scenario::meshSectionText(*again.scenario.mesh), written);
    const mesh::MeshSetup& back = *again.scenario.mesh;
    ASSERT_EQ(back.nodes.size(), 3u);
    EXPECT_EQ(back.nodes[0].at.x, -0.5);
    // Channel names are held with a leading "#", although the file gives them without it.
    EXPECT_EQ(back.nodes[0].channels, (std::vector<std::string>{"#Public", "#Var nel"}));
    // Answers keep the order of the file, so index 1 is "Wind?"; its reply has quotes inside a
    // quoted text and must come back without the escapes.
    EXPECT_EQ(back.nodes[2].answers[1].reply, "3 \"Bft\"");
    EXPECT_EQ(back.nodes[2].delayMs, 1500u);
    EXPECT_FALSE(back.listenBeforeTalk);
    EXPECT_EQ(back.nodes[1].powerDbm, 14);
    EXPECT_EQ(back.nodes[1].spreadingFactor, 10);
    EXPECT_EQ(back.nodes[1].advertEveryMs, 15u * 60 * 1000);
    ASSERT_TRUE(back.nodes[1].chatter.has_value());
    EXPECT_EQ(back.nodes[1].chatter->everyMs, 5u * 60 * 1000);
    EXPECT_EQ(back.nodes[1].chatter->channel, "#Public");
    EXPECT_EQ(back.nodes[1].chatter->text, "Hallo, Stadt");
    // Probabilities are held as whole parts per million: 0.125 becomes 125000, the loss of 0.05
    // becomes 50000 and the link's 0.3 becomes 300000.
    EXPECT_EQ(back.nodes[2].missPpm, 125000u);
    EXPECT_EQ(back.radio.powerDbm, -3);
    EXPECT_EQ(back.lossPpm, 50000u);
    ASSERT_EQ(back.links.size(), 2u);
    EXPECT_EQ(back.links[0].rule.mode, mesh::LinkMode::OutOfRange);
    EXPECT_EQ(*back.links[1].rule.lossPpm, 300000u);
    // The index follows the order in which the steps were written: on, move, switch-off,
    // switch-on. std::get throws if the step was read back as another kind, which also fails the
    // test.
    const auto& moved = std::get<scenario::MoveNode>(again.scenario.steps[1].action);
    EXPECT_EQ(moved.to.x, -12.5);
    const auto& off = std::get<scenario::SwitchNode>(again.scenario.steps[2].action);
    EXPECT_FALSE(off.on);
    EXPECT_TRUE(std::get<scenario::SwitchNode>(again.scenario.steps[3].action).on);
}

}  // namespace
