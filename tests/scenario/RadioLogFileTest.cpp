// A mesh run's radio log on disk, whole, summed up or left out; a long run's report summarises the
// older part of its timeline and stays small.
#include "image/AtomicFile.h"
#include "runner/RadioLogFile.h"
#include "runner/Reports.h"
#include "runner/ScenarioRun.h"
#include "tests/image/PngTestFiles.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Four relays chatter every 10 s for an hour around a device: some ten thousand transmissions.
constexpr char chatteringHour[] =
    "version: 1\nmesh:\n  hop-limit: 1\n  nodes:\n"
    "    - {name: Anna, kind: device, at: [0, 0], channels: [Public]}\n"
    "    - {name: R1, kind: relay, at: [1000, 0], chatter: {every: 10s, channel: Public, text: eins}}\n"
    "    - {name: R2, kind: relay, at: [0, 1000], chatter: {every: 10s, channel: Public, text: zwei}}\n"
    "    - {name: R3, kind: relay, at: [-1000, 0], chatter: {every: 10s, channel: Public, text: drei}}\n"
    "    - {name: R4, kind: relay, at: [0, -1000], chatter: {every: 10s, channel: Public, text: vier}}\n"
    "steps:\n  - wait: 1h\n  - expect-radio: {dropped: 0}\n";



TEST(RadioLogFile, WholeSummedUpOrNone) {
    TempDir dir;
    const std::string file = dir.file("city.yaml");
    std::ofstream(file) << chatteringHour;
    const auto run = [&](runner::RadioLogMode mode, const std::string& folder) {
        return runner::runScenarioFile(file, {dir.file(folder), false, "varnel-simulator", mode});
    };

    const runner::ScenarioReport full = run(runner::RadioLogMode::Full, "full");
    ASSERT_TRUE(full.passed) << (full.failures.empty() ? "" : full.failures[0]);
    const std::string log = readText(dir.file("full/radio-log.jsonl"));
    const size_t transmissions = full.mesh->log.transmissions.size();
    EXPECT_GT(transmissions, 5000u);
    EXPECT_EQ(occurrences(log, "{\"event\":\"tx\""), transmissions) << "every line on disk";
    EXPECT_EQ(occurrences(log, "{\"event\":\"rx\""), full.mesh->log.receptions.size());
    EXPECT_GT(full.mesh->log.transmissions.firstKept(), 0u) << "the run let go of what it wrote";

    const std::string html = runner::htmlReport({runner::recordOf(full, "full")});
    EXPECT_NE(html.find("A long run: the timeline shows"), std::string::npos);
    EXPECT_NE(html.find("every line in <a href=\"full/radio-log.jsonl\">radio-log.jsonl</a>"), std::string::npos);
    EXPECT_LT(html.size(), 2'000'000u);

    const runner::ScenarioReport summed = run(runner::RadioLogMode::Summary, "summary");
    EXPECT_TRUE(summed.passed);
    const std::string summary = readText(dir.file("summary/radio-log.jsonl"));
    EXPECT_EQ(summary.rfind("{\"event\":\"summary\",\"sent\":" + std::to_string(transmissions) + ",", 0), 0u) << summary;
    EXPECT_EQ(occurrences(summary, "\n"), 6u) << "the mesh, then each of its five nodes";
    EXPECT_NE(runner::htmlReport({runner::recordOf(summed, "summary")})
                  .find("the totals per node in <a href=\"summary/radio-log.jsonl\">radio-log.jsonl</a>"),
              std::string::npos)
        << "not 'every line': the file holds only totals";

    const runner::ScenarioReport none = run(runner::RadioLogMode::None, "none");
    EXPECT_TRUE(none.passed);
    EXPECT_FALSE(std::filesystem::exists(dir.file("none/radio-log.jsonl")));
    EXPECT_EQ(runner::htmlReport({runner::recordOf(none, "none")}).find("radio-log.jsonl</a>"), std::string::npos);
}

}  // namespace
