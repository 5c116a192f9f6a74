// The channel's keys in a mesh file: read, refused with a message naming the cause, written back,
// and what a duty cycle puts on the console and in the report.
#include "runner/AirtimeReport.h"
#include "runner/Reports.h"
#include "runner/ScenarioRun.h"
#include "scenario/write/MeshText.h"
#include "tests/scenario/ScenarioSupport.h"
#include "tests/image/PngTestFiles.h"
#include "tests/support/TextFiles.h"

#include <fstream>

namespace {

using namespace scenario_test;

const std::string twoNodes =
    "  nodes:\n    - {name: Anna, kind: device, at: [0, 0], channels: [Public]}\n"
    "    - {name: Hill, kind: relay, at: [500, 0]}\nsteps: [home]\n";

TEST(MeshChannelFile, BadValuesAreRefusedByName) {
    struct Case {
        std::string keys;
        const char* error;
    };
    const Case cases[] = {
        {"  interference: summed\n", "3:17: mesh: interference needs one of pairwise, sum; got \"summed\""},
        {"  preamble-grace: 9\n", "3:19: mesh: preamble-grace (symbols) needs a whole number from 0 to 8; got \"9\""},
        {"  channel-detection: lbt\n", "3:22: mesh: channel-detection needs one of ideal, cad; got \"lbt\""},
        {"  cad-blind-symbols: 17\n",
         "3:22: mesh: cad-blind-symbols needs a number from 0 to 16 with at most three decimals; got \"17\""},
        {"  contention-window: 0\n", "3:22: mesh: contention-window (slots) needs a whole number from 1 to 64; got \"0\""},
        {"  jitter: 2\n", "3:11: mesh: jitter needs a number from 0 to 1 with at most three decimals; got \"2\""},
        {"  traffic: bursty\n", "3:12: mesh: traffic needs one of periodic, poisson; got \"bursty\""},
        {"  flooding: smart\n", "3:13: mesh: flooding needs one of naive, managed; got \"smart\""},
        {"  shadowing: {sigma: 25}\n",
         "3:22: mesh: shadowing: sigma (dB) needs a number from 0 to 20 with at most three decimals; got \"25\""},
        {"  shadowing: 8\n", "3:14: mesh: shadowing needs a map of sigma; got a single value"},
        {"  duty-cycle: enforce\n", "3:15: mesh: duty-cycle needs a region whose limits it keeps, e.g. region: eu868"},
        {"  region: eu868\n  radio: {frequency: 869.3}\n",
         "3:11: mesh: region eu868 has no sub-band that holds the channel at 869.300 MHz, 250 kHz wide; its sub-bands "
         "are 863-865, 865-868, 868-868.6, 868.7-869.2, 869.4-869.65 and 869.7-870 MHz"},
        {"  region: eu868\n  radio: {bandwidth: 500}\n",
         "3:11: mesh: region eu868 has no sub-band that holds the channel at 869.525 MHz, 500 kHz wide; its sub-bands "
         "are 863-865, 865-868, 868-868.6, 868.7-869.2, 869.4-869.65 and 869.7-870 MHz"},
    };
    for (const Case& c : cases) EXPECT_EQ(firstError("version: 1\nmesh:\n" + c.keys + twoNodes), c.error) << c.keys;
}

TEST(MeshChannelFile, EveryKeyReadsBackAsWritten) {
    const std::string keys =
        "  interference: sum\n  preamble-grace: 3\n  channel-detection: cad\n  cad-blind-symbols: 2.5\n"
        "  contention-window: 16\n  flooding: managed\n  shadowing: {sigma: 7.5}\n  region: eu868\n"
        "  duty-cycle: enforce\n  traffic: poisson\n  jitter: 0.1\n";
    const scenario::Compiled read = compileYaml("version: 1\nmesh:\n" + keys + twoNodes);
    ASSERT_TRUE(read.ok()) << (read.errors.empty() ? "" : read.errors[0].message);
    const mesh::MeshSetup& setup = *read.scenario.mesh;
    EXPECT_EQ(setup.channel.interference, mesh::InterferenceRule::Sum);
    EXPECT_EQ(setup.channel.blindMilliSymbols, 2500u);
    EXPECT_EQ(setup.dutyCycle.mode, mesh::DutyCycleMode::Enforce);
    EXPECT_EQ(setup.traffic.jitterPpm, 100000u);
    const std::string written = scenario::meshSectionText(setup);
    const scenario::Compiled again = compileYaml("version: 1\n" + written + "steps: [home]\n");
    ASSERT_TRUE(again.ok()) << written;
    EXPECT_EQ(scenario::meshSectionText(*again.scenario.mesh), written);
    // A region alone counts and warns; nothing on the air changes.
    const scenario::Compiled region = compileYaml("version: 1\nmesh:\n  region: eu868\n" + twoNodes);
    ASSERT_TRUE(region.ok());
    EXPECT_EQ(region.scenario.mesh->dutyCycle.mode, mesh::DutyCycleMode::Warn);
}

// Hill chatters every 10 s on 869.0 MHz, where 0.1 % of an hour is 3.6 s.
TEST(MeshChannelFile, AWarnedDutyCycleShowsOnTheConsoleAndInTheReport) {
    TempDir dir;
    const std::string file = dir.file("chatty.yaml");
    std::ofstream(file) << "version: 1\nmesh:\n  region: eu868\n  radio: {frequency: 869.0}\n  hop-limit: 0\n  nodes:\n"
                           "    - {name: Anna, kind: device, at: [0, 0], channels: [Public]}\n"
                           "    - {name: Hill, kind: relay, at: [500, 0], chatter: {every: 10s, channel: Public, text: "
                           "hallo}}\nsteps:\n  - wait: 5min\n";
    const runner::ScenarioReport report =
        runner::runScenarioFile(file, {dir.file("out"), false, "varnel-simulator", runner::RadioLogMode::None});
    ASSERT_TRUE(report.passed) << (report.failures.empty() ? "" : report.failures[0]);
    const runner::ScenarioRecord record = runner::recordOf(report, "out");
    EXPECT_NE(record.console.find("     Hill went over the 0.1 % duty cycle at "), std::string::npos) << record.console;
    EXPECT_EQ(record.console.find("Anna went over"), std::string::npos) << record.console;
    const std::string html = runner::htmlReport(runner::parseRunRecord(runner::runRecordJson({record})).records, dir.path);
    EXPECT_NE(html.find("Air time per hour (duty cycle 0.1 %, warned)"), std::string::npos) << "also as --merge draws it";
}

// Twelve chatterers over the limit: the console names ten and counts the rest.
TEST(MeshChannelFile, ACityOverItsDutyCycleStaysReadableOnTheConsole) {
    scenario::MeshOutcome mesh;
    mesh.dutyCycle = mesh::DutyCycle(13, 1000, mesh::DutyCycleMode::Warn);
    for (uint32_t node = 0; node < 13; ++node) {
        mesh.names.push_back("N" + std::to_string(node));
        if (node > 0) mesh.dutyCycle.sent(node, 0, 4000000);
    }
    const std::string lines = runner::dutyCycleWarnings(mesh);
    EXPECT_EQ(occurrences(lines, "\n"), 11u) << lines;
    EXPECT_EQ(lines.rfind("     N1 went over the 0.1 % duty cycle at 4.0 s (0.11 % of an hour at most)\n", 0), 0u) << lines;
    EXPECT_NE(lines.find("     and 2 more nodes over the limit"), std::string::npos) << lines;
}

}  // namespace
