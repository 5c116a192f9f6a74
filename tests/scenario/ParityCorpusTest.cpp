// The parity corpus: files that the window's and the page's YAML readers could take differently.
// Each names its verdict on its first line ("# verdict: playable" or the one message); this test
// holds the native reader to it, and the page test (tests/web/page_test.mjs, case parity) holds
// the page's reader to the same line.
#include "runner/ScenarioRun.h"
#include "scenario/Utf16Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr char corpus[] = "tests/scenario/parity";
constexpr char verdictPrefix[] = "# verdict: ";

// Read as the runner reads the file, so a UTF-16 file names its verdict too.
std::string firstLine(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string text = scenario::utf8FromUtf16(bytes).text;
    return text.substr(0, text.find('\n'));
}

TEST(ParityCorpus, NativeReaderGivesEachFilesVerdict) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(corpus)) {
        if (entry.path().extension() == ".yaml") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 15u);
    for (const fs::path& file : files) {
        const std::string expected = firstLine(file);
        ASSERT_EQ(expected.rfind(verdictPrefix, 0), 0u) << file << " does not start with " << verdictPrefix;
        const runner::LoadedScenario loaded = runner::loadScenarioFile(file.string());
        std::string verdict = "playable";
        if (!loaded.failures.empty()) {
            verdict = loaded.failures.front();
            const std::string folder = std::string(corpus) + "/";
            if (verdict.rfind(folder, 0) == 0) verdict.erase(0, folder.size());
        }
        EXPECT_EQ(verdictPrefix + verdict, expected) << file;
        EXPECT_LE(loaded.failures.size(), 1u) << file;
    }
}

}  // namespace
