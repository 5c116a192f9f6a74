/*
 * Checks the self-test runner from outside, through its exit status, its two output texts and the
 * files it leaves in the output folder. The flag given to run and start chooses between blessing,
 * which writes the reference list, and comparing, which needs that list. Blessing is checked for
 * its content and for two overlapping runs; comparing is checked with the list absent, with
 * rewritten lists and with an output path that is a file.
 */
#include "tests/selftest/ScratchRepository.h"

#include "device/keylock/KeyLock.h"

#include <algorithm>
#include <regex>
#include <set>

namespace {


std::vector<std::string> galleryImages(const std::string& html) {
    std::vector<std::string> names;
    const std::regex source("<img src=\"([a-z0-9-]+)@4x\\.png\"");
    for (std::sregex_iterator it(html.begin(), html.end(), source), end; it != end; ++it) names.push_back((*it)[1]);
    return names;
}

// The name starts after 64 hex digits and two spaces, 64 + 2 = 66. On a line shorter than that
// substr throws std::out_of_range.
std::string nameOf(const std::string& line) { return line.substr(66); }

TEST_F(ScratchRepository, CompareWithoutReferenceListFailsAtTheFirstFixtureNamingTheList) {
    // Left locked by earlier use in this process: the runner clears it before the test back-end's groups.
    for (uint32_t at : {0u, 100u, 200u}) kibbus::keyLock().menuPress(at);
    // If the lock weren't busy here, the run below would prove nothing about clearing it.
    ASSERT_TRUE(kibbus::keyLock().busy());

    const RunOutcome outcome = run("out", false);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "FAIL KIBBUS 2: Reference list not found: simulator/V2-REFERENCE-SHA256SUMS\n");
    // The first frame is already on disk when the missing list ends the run; the summary and the
    // gallery are not.
    EXPECT_TRUE(fs::exists("out/double-menu-sound-on.fb"));
    EXPECT_FALSE(fs::exists("out/TEST-RESULTS.txt"));
    EXPECT_FALSE(fs::exists("out/index.html"));
}

TEST_F(ScratchRepository, BlessWritesEveryFixtureOnceInRunOrderAndTheSameListTwiceEvenAtOnce) {
    const RunOutcome first = run("deep/er/first", true);
    ASSERT_EQ(first.err, "");
    ASSERT_EQ(first.out, passLine);
    ASSERT_EQ(first.status, 0);
    const std::string blessed = readFile(referenceList());

    // Two blesses of the same list at the same time: each replaces it whole, no line doubles.
    fs::create_directories("second");
    // Old content longer than the new: 1000 bytes against the 359 expected below, so a write that
    // kept the old tail would fail the size check.
    writeFile("second/TEST-RESULTS.txt", std::string(1000, 'x'));
    // Both runs start before either is waited for; finishing one first would remove the overlap
    // under test.
    const Child second = start("second", true);
    const Child third = start("third", true);
    EXPECT_EQ(finish(second).status, 0);
    EXPECT_EQ(finish(third).status, 0);
    EXPECT_EQ(readFile(referenceList()), blessed);
    EXPECT_EQ(readFile("third/TEST-RESULTS.txt"), readFile("second/TEST-RESULTS.txt"));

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

// A reference list made from the committed one; only the presence of each exact line matters.
struct ListVariant {
    const char* name;
    std::string (*rewrite)(const std::vector<std::string>& lines);
};

// The ending follows the last line too: a and b with a line feed give two complete lines, and no
// lines give an empty text.
std::string joined(const std::vector<std::string>& lines, const char* ending) {
    std::string text;
    for (const std::string& line : lines) text += line + ending;
    return text;
}

const ListVariant acceptedLists[] = {
    {"reordered",
     [](const std::vector<std::string>& lines) {
         std::vector<std::string> reversed(lines.rbegin(), lines.rend());
         return joined(reversed, "\n");
     }},
    {"blank_lines", [](const std::vector<std::string>& lines) { return "\n\n" + joined(lines, "\n\n"); }},
    {"repeated_lines", [](const std::vector<std::string>& lines) { return joined(lines, "\n") + joined(lines, "\n"); }},
    {"extra_lines",
     [](const std::vector<std::string>& lines) {
         // Another sum under the first fixture's name comes first: a name alone never matches.
         return std::string(64, '0') + "  double-menu-sound-on\nnot a sum\n" + joined(lines, "\n") + "# end\n";
     }},
    {"no_final_line_feed",
     [](const std::vector<std::string>& lines) {
         std::string text = joined(lines, "\n");
         // Needs a text that isn't empty; the test asserts 171 committed lines before it calls any
         // variant.
         text.pop_back();
         return text;
     }},
};

TEST_F(ScratchRepository, CompareAcceptsAnyOrderRepeatsAndForeignLines) {
    const std::vector<std::string> committed = splitLines(readFile(committedList()));
    ASSERT_EQ(committed.size(), 171u);

    for (const ListVariant& variant : acceptedLists) {
        // Each variant is made from the committed lines, not from the list written in the previous
        // turn, so the changes don't add up.
        writeFile(referenceList(), variant.rewrite(committed));
        const RunOutcome outcome = run("compared", false);
        EXPECT_EQ(outcome.status, 0) << variant.name;
        EXPECT_EQ(outcome.out, passLine) << variant.name;
        EXPECT_EQ(outcome.err, "") << variant.name;
    }
}

TEST_F(ScratchRepository, OutputPathThatIsAFileEndsTheRunWithTheFileSystemError) {
    writeFile("occupied", "not a folder");
    std::string systemMessage;
    try {
        fs::create_directories("occupied");
    } catch (const fs::filesystem_error& error) {
        // The expected wording comes from the same call on the same relative path, so the test
        // doesn't depend on one platform's message.
        systemMessage = error.what();
    }
    ASSERT_FALSE(systemMessage.empty());

    const RunOutcome outcome = run("occupied", false);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "FAIL KIBBUS 2: " + systemMessage + "\n");
}

}  // namespace
