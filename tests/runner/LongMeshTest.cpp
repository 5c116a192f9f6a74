// Long mesh runs whose log is written as it goes: the run keeps only its newest entries, and what
// it hands the user (the report and the radio log) stays whole and true however long it ran.
#include "runner/Json.h"
#include "runner/MeshReport.h"
#include "runner/Reports.h"
#include "runner/RunRecord.h"
#include "runner/ScenarioRun.h"
#include "scenario/play/MeshPlay.h"
#include "tests/image/PngTestFiles.h"
#include "tests/scenario/ScenarioSupport.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// Relays whose chatter differs much in length: a short packet sent while a long one is on the air
// ends first, so the receptions stand in another order than their transmissions.
constexpr char unevenChatter[] =
    "version: 1\nmesh:\n  seed: 4\n  listen-before-talk: false\n  nodes:\n"
    "    - {name: Anna, kind: device, at: [0, 0], channels: [Public]}\n"
    "    - {name: Long, kind: relay, at: [1500, 0], chatter: {every: 10s, channel: Public, text: "
    "\"A long message that keeps the air busy for a good while, longer than any other packet here, "
    "so that short ones start and end while it is still on the air\"}}\n"
    "    - {name: S1, kind: relay, at: [0, 1500], chatter: {every: 10s, channel: Public, text: a}}\n"
    "    - {name: S2, kind: relay, at: [-1500, 0], chatter: {every: 10s, channel: Public, text: b}}\n"
    "    - {name: S3, kind: relay, at: [0, -1500], chatter: {every: 10s, channel: Public, text: c}}\n"
    "steps:\n  - wait: 1s\n";

// A reception kept after the transmission it belongs to was let go: the report once read the
// transmission's place in the kept log for the sender's name, long after that memory was freed.
TEST(LongMesh, AReceptionOutlivingItsTransmissionIsDrawnWithItsSender) {
    ASSERT_EQ(scenario_test::firstError(unevenChatter), "");
    scenario::MeshPlay play(*scenario_test::compileYaml(unevenChatter).scenario.mesh);
    std::map<uint64_t, std::string> senders;  // by transmission, from the log's own lines
    play.streamLog([&](const std::string& line) {
        const std::string tx = "{\"event\":\"tx\",\"transmission\":";
        if (line.rfind(tx, 0) != 0) return;
        const size_t name = line.find("\"node\":\"") + 8;
        senders[std::stoull(line.substr(tx.size()))] = line.substr(name, line.find('"', name) - name);
    });
    size_t behind = 0;
    for (int second = 0; second < 3 * 3600 && behind < 4; ++second) {
        play.advance(1000);
        const mesh::RadioLog& log = play.mesh().log();
        for (const mesh::Reception& r : log.receptions) {
            if (r.transmission < log.transmissions.firstKept())
                behind = std::max(behind, log.transmissions.firstKept() - r.transmission);
        }
    }
    ASSERT_GE(behind, 4u) << "the run never came to the state the report crashed on";
    runner::ScenarioReport report;
    report.mesh = play.outcome();
    const runner::ScenarioRecord record = runner::recordOf(report, "");
    // The report shows the newest transmissions in full, and every reception of them.
    const size_t firstShown = report.mesh->log.transmissions.size() - record.mesh->timeline.sent.size();
    std::map<std::string, size_t> expected;
    for (const mesh::Reception& r : report.mesh->log.receptions) {
        if (r.transmission >= firstShown) ++expected[senders.at(r.transmission)];
    }
    runner::ReportRoom room;
    const std::string html = runner::meshSection(record, room);
    const std::string wholeRun = html.substr(0, html.find("</svg>"));  // before the closer looks
    for (const auto& [sender, marks] : expected) EXPECT_EQ(occurrences(wholeRun, " from " + sender + ","), marks) << sender;
}

// A random mesh of a few nodes for some hours: relays chattering, nodes moved and switched off and
// on between the waits (what they would send meanwhile is dropped).
std::string randomLongMesh(unsigned seed, std::vector<std::string>& names) {
    std::mt19937 random(seed);
    const auto below = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
    std::ostringstream yaml;
    yaml << "version: 1\nmesh:\n  seed: " << seed << "\n  hop-limit: " << below(4)
         << "\n  listen-before-talk: " << (below(2) ? "true" : "false") << "\n  nodes:\n";
    const unsigned nodes = 3 + below(6);
    for (unsigned n = 0; n < nodes; ++n) {
        names.push_back((n == 0 ? "Dev" : "R") + std::to_string(n));
        yaml << "    - {name: " << names.back() << ", kind: " << (n == 0 ? "device" : "relay") << ", at: [" << below(5000)
             << ", " << below(5000) << "]";
        if (n == 0) yaml << ", channels: [Public]";
        else
            yaml << ", chatter: {every: " << 10 + below(50) << "s, channel: Public, text: \"" << std::string(1 + below(120), 'x')
                 << "\"}";
        yaml << "}\n";
    }
    yaml << "steps:\n";
    for (unsigned step = 0, all = 2 + below(5); step < all; ++step) {
        const std::string& node = names[below(nodes)];
        switch (below(3)) {
        case 0: yaml << "  - move: {node: " << node << ", to: [" << below(5000) << ", " << below(5000) << "]}\n"; break;
        case 1: yaml << "  - switch-off: " << node << "\n"; break;
        default: yaml << "  - switch-on: " << node << "\n"; break;
        }
        yaml << "  - wait: " << 10 + below(50) << "min\n";
    }
    return yaml.str();
}

// Each line of a full radio log: JSON, in time order, numbered transmissions, receptions of
// transmissions written before them, nodes the mesh has. Its counts, for the summary to match.
struct LogCounts {
    size_t sent = 0;
    size_t received = 0;
    size_t dropped = 0;
};
void checkLog(const std::string& log, const std::set<std::string>& names, LogCounts& counts) {
    double last = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const runner::ParsedJson parsed = runner::parseJson(line);
        ASSERT_EQ(parsed.problem, "") << line;
        const std::string event = parsed.value.member("event")->text;
        const runner::JsonValue* node = parsed.value.member("node");
        ASSERT_TRUE(node && names.count(node->text)) << line;
        const runner::JsonValue* at = parsed.value.member(event == "tx" ? "start_ms" : "at_ms");
        ASSERT_TRUE(at) << line;
        EXPECT_GE(at->number, last) << line;
        last = at->number;
        if (event == "tx") {
            EXPECT_EQ(parsed.value.member("transmission")->number, counts.sent++) << line;
        } else if (event == "rx") {
            EXPECT_LT(parsed.value.member("transmission")->number, counts.sent) << line;
            ++counts.received;
        } else {
            ASSERT_EQ(event, "dropped") << line;
            ++counts.dropped;
        }
    }
}

TEST(LongMesh, RandomLongRunsWriteWholeTrueLogsAndReports) {
    TempDir dir;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::vector<std::string> names;
        const std::string file = dir.file("mesh-" + std::to_string(seed) + ".yaml");
        std::ofstream(file) << randomLongMesh(seed, names);
        const std::set<std::string> known(names.begin(), names.end());

        const std::string full = dir.file("full-" + std::to_string(seed));
        const runner::ScenarioReport played = runner::runScenarioFile(file, {full, false, "varnel-simulator", runner::RadioLogMode::Full});
        ASSERT_FALSE(played.outputFailed);
        LogCounts counts;
        checkLog(readText(full + "/radio-log.jsonl"), known, counts);
        EXPECT_GT(counts.sent, 100u);

        const runner::ScenarioRecord record = runner::recordOf(played, "full-" + std::to_string(seed));
        const std::string html = runner::htmlReport({record}, dir.path);
        EXPECT_LT(html.size(), 10'000'000u);
        const runner::ReadRunRecord read = runner::parseRunRecord(runner::runRecordJson({record}));
        ASSERT_EQ(read.problem, "");
        EXPECT_EQ(runner::htmlReport(read.records, dir.path), html) << "--merge draws the same report from run.json";
        const std::regex sender(" from ([^,<]*), -?[0-9]");
        for (auto m = std::sregex_iterator(html.begin(), html.end(), sender); m != std::sregex_iterator(); ++m)
            ASSERT_TRUE(known.count((*m)[1])) << (*m)[0];

        const std::string summed = dir.file("summary-" + std::to_string(seed));
        runner::runScenarioFile(file, {summed, false, "varnel-simulator", runner::RadioLogMode::Summary});
        const std::string summary = readText(summed + "/radio-log.jsonl");
        const runner::ParsedJson totals = runner::parseJson(summary.substr(0, summary.find('\n')));
        EXPECT_EQ(totals.value.member("sent")->number, counts.sent) << summary.substr(0, 200);
        EXPECT_EQ(totals.value.member("dropped")->number, counts.dropped);
    }
}

// A mesh of nodes, a device first, then relays 100 m apart in rows of rowLength chattering at an
// interval (and dropping what the air cannot carry).
std::string cityMesh(int nodes, int rowLength, int spacing, const std::string& every, const std::string& wait) {
    std::string yaml = "version: 1\nmesh:\n  hop-limit: 1\n  nodes:\n    - {name: Anna, kind: device, at: [0, 0], channels: [Public]}\n";
    for (int i = 1; i < nodes; ++i) {
        yaml += "    - {name: Relay-" + std::to_string(i) + ", kind: relay, at: [" + std::to_string(i % rowLength * spacing) + ", " +
                std::to_string(i / rowLength * spacing) + "], chatter: {every: " + every + ", channel: Public, text: \"Stau am Ring " +
                std::to_string(i) + "\"}}\n";
    }
    return yaml + "steps:\n  - wait: " + wait + "\n";
}

size_t svgElements(const std::string& html) {
    size_t elements = 0;
    const size_t begin = html.find("<svg");
    for (size_t at = html.find('<', begin); at != std::string::npos && begin != std::string::npos; at = html.find('<', at + 1))
        elements += html[at + 1] != '/';
    return elements;
}

// What a run hands over stays within its bounds however dense or large the mesh: the report a
// browser opens (bytes and SVG elements) and the record beside it; and the entries a dense run keeps
// meanwhile, which is what its memory follows.
TEST(LongMesh, ADenseOrLargeMeshsReportRecordAndMemoryStayBounded) {
    TempDir dir;
    const std::string dense = cityMesh(40, 8, 100, "10s", "10min");  // all in range of each other
    // So many in range that half a minute of the air holds some 50,000 receptions.
    const std::string crowd = cityMesh(500, 25, 20, "10s", "2min");
    for (const auto& [yaml, seconds] : {std::pair{dense, 10 * 60}, std::pair{crowd, 2 * 60}}) {
        const scenario::Compiled compiled = scenario_test::compileYaml(yaml);
        ASSERT_TRUE(compiled.ok());
        scenario::MeshPlay play(*compiled.scenario.mesh);
        play.streamLog([](const std::string&) {});
        size_t mostKept = 0;
        for (int second = 0; second < seconds; ++second) {
            play.advance(1000);
            const mesh::RadioLog& log = play.mesh().log();
            mostKept = std::max(mostKept, log.transmissions.size() - log.transmissions.firstKept() + log.receptions.size() -
                                              log.receptions.firstKept() + log.drops.size() - log.drops.firstKept());
        }
        EXPECT_GT(play.mesh().log().receptions.size(), 30'000u) << "dense enough to show the bounds";
        EXPECT_LT(mostKept, 15'000u) << "the newest entries the report draws, and what the air still needs";
    }

    const std::string large = cityMesh(3000, 60, 1500, "10min", "3min");  // a row of the report per node
    std::vector<runner::ScenarioRecord> records;
    for (const auto& [name, yaml] : {std::pair{"dense", dense}, std::pair{"large", large}}) {
        const std::string file = dir.file(std::string(name) + ".yaml");
        std::ofstream(file) << yaml;
        const runner::ScenarioReport report = runner::runScenarioFile(file, {dir.file(name), false, "varnel-simulator", runner::RadioLogMode::None});
        ASSERT_TRUE(report.passed) << name;
        const runner::ScenarioRecord record = runner::recordOf(report, name);
        const std::string html = runner::htmlReport({record}, dir.path);
        EXPECT_LT(html.size(), 10'000'000u) << name;
        EXPECT_LE(svgElements(html), 50'000u) << name;
        EXPECT_NE(html.find("A long run: the timeline shows"), std::string::npos) << name;
        EXPECT_LT(runner::runRecordJson({record}).size(), 1'000'000u) << name;
        records.push_back(record);
    }
    // A run of several such meshes (as --jobs and --merge draw it) shares one room: the first
    // timelines in full, a line for the rest.
    const std::vector<runner::ScenarioRecord> both = records;
    for (int copy = 0; copy < 3; ++copy) records.insert(records.end(), both.begin(), both.end());
    const std::string html = runner::htmlReport(records, dir.path);
    EXPECT_LT(html.size(), 10'000'000u);
    EXPECT_LE(svgElements(html), 50'000u + 200u) << "the timelines, and a few headings and tables beside them";
    EXPECT_NE(html.find("Its timeline is left out"), std::string::npos);
}

}  // namespace
