#include "tests/selftest/ScratchRepository.h"

#include "device/keylock/KeyLock.h"

#include <algorithm>
#include <regex>
#include <set>

namespace {

const std::string firstFixtureMismatch = "FAIL KIBBUS 2: V2 pixel reference mismatch: double-menu-sound-on\n";

std::vector<std::string> galleryImages(const std::string& html) {
    std::vector<std::string> names;
    const std::regex source("<img src=\"([a-z0-9-]+)@4x\\.png\"");
    for (std::sregex_iterator it(html.begin(), html.end(), source), end; it != end; ++it) names.push_back((*it)[1]);
    return names;
}

std::string nameOf(const std::string& line) { return line.substr(66); }

TEST_F(ScratchRepository, CompareWithoutReferenceListFailsAtTheFirstFixture) {
    // Left locked by earlier use in this process: the runner clears it before the test back-end's groups.
    for (uint32_t at : {0u, 100u, 200u}) kibbus::keyLock().menuPress(at);
    ASSERT_TRUE(kibbus::keyLock().busy());

    const RunOutcome outcome = run("out", false);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, firstFixtureMismatch);
    EXPECT_FALSE(fs::exists("out/TEST-RESULTS.txt"));
    EXPECT_FALSE(fs::exists("out/index.html"));
}

TEST_F(ScratchRepository, BlessWritesEveryFixtureOnceInRunOrderAndTheSameListTwice) {
    const RunOutcome first = run("deep/er/first", true);
    ASSERT_EQ(first.err, "");
    ASSERT_EQ(first.out, passLine);
    ASSERT_EQ(first.status, 0);
    const std::string blessed = readFile(referenceList());

    fs::create_directories("second");
    writeFile("second/TEST-RESULTS.txt", std::string(1000, 'x'));
    ASSERT_EQ(run("second", true).status, 0);
    EXPECT_EQ(readFile(referenceList()), blessed);

    const std::vector<std::string> lines = splitLines(blessed);
    ASSERT_EQ(lines.size(), 171u);
    EXPECT_EQ(blessed.back(), '\n');
    const std::regex lineFormat("[0-9a-f]{64}  [a-z0-9-]+");
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        EXPECT_TRUE(std::regex_match(line, lineFormat)) << line;
        names.push_back(nameOf(line));
        EXPECT_EQ(fs::file_size("second/" + names.back() + ".fb"), 1024u) << line;
        EXPECT_TRUE(fs::exists("second/" + names.back() + "@4x.png")) << line;
    }
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a name occurs twice";
    EXPECT_EQ(names.front(), "double-menu-sound-on");
    EXPECT_EQ(names.back(), "reply-timeout-3");

    const std::string results = readFile("second/TEST-RESULTS.txt");
    EXPECT_EQ(results.size(), 359u);
    EXPECT_EQ(results.rfind("PASS: 16 Kibbus lock/unlock", 0), 0u) << results;
    EXPECT_EQ(galleryImages(readFile("second/index.html")), names);
}

// A reference list made from the blessed one; only the presence of each exact line matters.
struct ListVariant {
    const char* name;
    std::string (*rewrite)(const std::vector<std::string>& lines);
    bool passes;
};

std::string joined(const std::vector<std::string>& lines, const char* ending) {
    std::string text;
    for (const std::string& line : lines) text += line + ending;
    return text;
}

const ListVariant listVariants[] = {
    {"crlf", [](const std::vector<std::string>& lines) { return joined(lines, "\r\n"); }, false},
    {"trailing_space", [](const std::vector<std::string>& lines) { return joined(lines, " \n"); }, false},
    {"reordered",
     [](const std::vector<std::string>& lines) {
         std::vector<std::string> reversed(lines.rbegin(), lines.rend());
         return joined(reversed, "\n");
     },
     true},
    {"blank_lines", [](const std::vector<std::string>& lines) { return "\n\n" + joined(lines, "\n\n"); }, true},
    {"repeated_lines", [](const std::vector<std::string>& lines) { return joined(lines, "\n") + joined(lines, "\n"); }, true},
    {"extra_lines",
     [](const std::vector<std::string>& lines) {
         // Another sum under the first fixture's name comes first: a name alone never matches.
         return std::string(64, '0') + "  double-menu-sound-on\nnot a sum\n" + joined(lines, "\n") + "# end\n";
     },
     true},
};

TEST_F(ScratchRepository, CompareMatchesOnlyExactLinesInAnyOrder) {
    ASSERT_EQ(run("blessed", true).status, 0);
    const std::vector<std::string> blessed = splitLines(readFile(referenceList()));

    for (const ListVariant& variant : listVariants) {
        writeFile(referenceList(), variant.rewrite(blessed));
        const RunOutcome outcome = run("compared", false);
        if (variant.passes) {
            EXPECT_EQ(outcome.status, 0) << variant.name;
            EXPECT_EQ(outcome.out, passLine) << variant.name;
            EXPECT_EQ(outcome.err, "") << variant.name;
        } else {
            EXPECT_EQ(outcome.status, 1) << variant.name;
            EXPECT_EQ(outcome.out, "") << variant.name;
            EXPECT_EQ(outcome.err, firstFixtureMismatch) << variant.name;
        }
    }
}

TEST_F(ScratchRepository, OutputPathThatIsAFileEndsTheRunWithTheFileSystemError) {
    writeFile("occupied", "not a folder");
    std::string systemMessage;
    try {
        fs::create_directories("occupied");
    } catch (const fs::filesystem_error& error) {
        systemMessage = error.what();
    }
    ASSERT_FALSE(systemMessage.empty());

    const RunOutcome outcome = run("occupied", false);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "FAIL KIBBUS 2: " + systemMessage + "\n");
}

TEST_F(ScratchRepository, BlessFailsWhenTheReferenceListCannotBeWritten) {
    struct Case {
        const char* name;
        void (*occupy)(const fs::path& list);
    };
    const Case cases[] = {
        // A folder where the list belongs cannot even be emptied, not even by root.
        {"folder", [](const fs::path& list) { fs::create_directory(list); }},
        // The full device can be emptied but takes no line: the first fixture's append fails.
        {"full_device", [](const fs::path& list) { fs::create_symlink("/dev/full", list); }},
    };
    ASSERT_TRUE(fs::is_character_file("/dev/full"));
    for (const Case& c : cases) {
        fs::remove_all(referenceList());
        c.occupy(referenceList());
        const RunOutcome outcome = run("out", true);
        EXPECT_EQ(outcome.status, 1) << c.name;
        EXPECT_EQ(outcome.out, "") << c.name;
        EXPECT_EQ(outcome.err, "FAIL KIBBUS 2: Cannot write reference list: simulator/V2-REFERENCE-SHA256SUMS\n")
            << c.name;
    }
}

TEST_F(ScratchRepository, ResultsFileThatCannotBeWrittenFailsTheRun) {
    fs::create_directories("out/TEST-RESULTS.txt");

    const RunOutcome outcome = run("out", true);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "FAIL KIBBUS 2: Cannot write TEST-RESULTS.txt in out\n");
}

}  // namespace
