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
#include <unistd.h>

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

    const std::string html = runner::htmlReport({runner::recordOf(full, "full")}, dir.path);
    EXPECT_NE(html.find("A long run: the timeline shows"), std::string::npos);
    EXPECT_NE(html.find("every line in <a href=\"full/radio-log.jsonl\">radio-log.jsonl</a>"), std::string::npos);
    EXPECT_LT(html.size(), 2'000'000u);

    const runner::ScenarioReport summed = run(runner::RadioLogMode::Summary, "summary");
    EXPECT_TRUE(summed.passed);
    const std::string summary = readText(dir.file("summary/radio-log.jsonl"));
    EXPECT_EQ(summary.rfind("{\"event\":\"summary\",\"sent\":" + std::to_string(transmissions) + ",", 0), 0u) << summary;
    EXPECT_EQ(occurrences(summary, "\n"), 6u) << "the mesh, then each of its five nodes";
    EXPECT_NE(runner::htmlReport({runner::recordOf(summed, "summary")}, dir.path)
                  .find("the totals per node in <a href=\"summary/radio-log.jsonl\">radio-log.jsonl</a>"),
              std::string::npos)
        << "not 'every line': the file holds only totals";

    const runner::ScenarioReport none = run(runner::RadioLogMode::None, "none");
    EXPECT_TRUE(none.passed);
    EXPECT_FALSE(std::filesystem::exists(dir.file("none/radio-log.jsonl")));
    EXPECT_EQ(runner::htmlReport({runner::recordOf(none, "none")}, dir.path).find("radio-log.jsonl</a>"), std::string::npos);
}

size_t writeCalls = 0;
ssize_t countedWrite(int fd, const void* bytes, size_t size) {
    ++writeCalls;
    return write(fd, bytes, size);
}

// The log is written in large pieces, not a call per line; past --radio-log-max it stops, says
// where, and ends with the totals of the whole run, as a summary log has them.
TEST(RadioLogFile, WrittenInLargePiecesAndStoppedAtItsLimit) {
    TempDir dir;
    const std::string file = dir.file("city.yaml");
    std::ofstream(file) << chatteringHour;
    writeCalls = 0;
    setFileWriter(countedWrite);
    const runner::ScenarioReport full = runner::runScenarioFile(file, {dir.file("full"), false, "varnel-simulator", runner::RadioLogMode::Full});
    setFileWriter(nullptr);
    ASSERT_TRUE(full.passed);
    const std::string log = readText(dir.file("full/radio-log.jsonl"));
    EXPECT_GT(occurrences(log, "\n"), 20'000u);
    EXPECT_LE(writeCalls, log.size() / 1'000'000 + 2) << "a megabyte at a time";

    runner::ScenarioRunOptions limited{dir.file("small"), false, "varnel-simulator", runner::RadioLogMode::Full};
    limited.radioLogMaxBytes = 100'000;
    testing::internal::CaptureStderr();
    const runner::ScenarioReport stopped = runner::runScenarioFile(file, limited);
    const std::string notice = testing::internal::GetCapturedStderr();
    // Said after the first simulated minute, before the log reaches its limit some minutes later.
    EXPECT_NE(notice.find("small/radio-log.jsonl: the radio log grows by "), std::string::npos) << notice;
    EXPECT_NE(notice.find(" in the first 60 s simulated, some "), std::string::npos) << notice;
    EXPECT_NE(notice.find(" per simulated hour; it stops at 98 kB (--radio-log-max; --radio-log summary writes "
                          "totals only)\n"), std::string::npos) << notice;
    ASSERT_TRUE(stopped.passed);
    const std::string small = readText(dir.file("small/radio-log.jsonl"));
    const size_t stop = small.find("{\"event\":\"stopped\"");
    ASSERT_NE(stop, std::string::npos);
    EXPECT_LE(stop, 100'000u);
    EXPECT_EQ(small.compare(0, stop, log, 0, stop), 0) << "the same lines up to there";
    EXPECT_NE(small.find("the log reached --radio-log-max 98 kB; the summary follows"), std::string::npos);
    EXPECT_EQ(stopped.radioLogContents, "the lines up to 98 kB (--radio-log-max), then the totals per node");
    runner::runScenarioFile(file, {dir.file("summary"), false, "varnel-simulator", runner::RadioLogMode::Summary});
    EXPECT_EQ(small.substr(small.find('\n', stop) + 1), readText(dir.file("summary/radio-log.jsonl")));
}

TEST(RadioLogFile, SizesReadAsPeopleWriteThem) {
    EXPECT_EQ(runner::radioLogSizeNamed("4G"), 4ull << 30);
    EXPECT_EQ(runner::radioLogSizeNamed("500M"), 500ull << 20);
    EXPECT_EQ(runner::radioLogSizeNamed("64K"), 64ull << 10);
    EXPECT_EQ(runner::radioLogSizeNamed("12345"), 12345u);
    for (const char* bad : {"", "0", "4GB", "-1", "G", "1.5G", "99999999999999T"}) EXPECT_FALSE(runner::radioLogSizeNamed(bad)) << bad;
}

}  // namespace
