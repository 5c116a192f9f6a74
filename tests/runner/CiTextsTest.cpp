// Texts that CI users paste or that CI systems read: shell-quoted hints, GitHub's annotations, and
// the picture paths --merge renames in a scenario's messages.
#include "runner/GithubActions.h"
#include "runner/MovedPictures.h"
#include "runner/ShellWord.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CiTexts, ShellWordsReadBackAsOneArgument) {
    struct Case {
        const char* word;
        const char* quoted;
    };
    const Case cases[] = {{"scenarios/a-b_c.yaml", "scenarios/a-b_c.yaml"},
                          {"a b.yaml", "'a b.yaml'"},
                          {"it's.yaml", "'it'\\''s.yaml'"},
                          {"x;rm -rf ~.yaml", "'x;rm -rf ~.yaml'"},
                          {"$(touch x)&.yaml", "'$(touch x)&.yaml'"},
                          {"", "''"},
                          {"caf\xc3\xa9.yaml", "'caf\xc3\xa9.yaml'"}};
    for (const Case& c : cases) EXPECT_EQ(runner::shellWord(c.word), c.quoted) << c.word;
}

TEST(CiTexts, AnnotationsNameFileAndLineAndEscapeTheirText) {
    runner::ScenarioRecord failed;
    failed.file = "suite/a,b:c.yaml";
    failed.failures = {"suite/a,b:c.yaml:12:3: 100% wrong\nsecond line", "no line here"};
    runner::ScenarioRecord passed;
    passed.file = "p.yaml";
    passed.passed = true;
    EXPECT_EQ(runner::githubAnnotations({failed, passed}),
              "::error file=suite/a%2Cb%3Ac.yaml,line=12,title=scenario failed::suite/a,b:c.yaml:12:3: 100%25 wrong%0Asecond line\n"
              "::error file=suite/a%2Cb%3Ac.yaml,title=scenario failed::no line here\n");
    failed.failures = {"x | y"};
    EXPECT_NE(runner::githubStepSummary({failed, passed}).find("| suite/a,b:c.yaml | failed | x \\| y |"), std::string::npos);
}

// Only the whole path is renamed: not a longer folder that starts with it, nor one that ends with it.
TEST(CiTexts, MergedMessagesNameTheCopies) {
    struct Case {
        const char* message;
        const char* renamed;
    };
    const Case cases[] = {
        {"diff in results/a)", "diff in merged/a-2)"},
        {"results/a/home.diff.png", "merged/a-2/home.diff.png"},
        {"results/a-2 and results/a.old", "results/a-2 and results/a.old"},
        {"old/results/a", "old/results/a"},
        {"results/a results/a", "merged/a-2 merged/a-2"},
    };
    for (const Case& c : cases) {
        runner::ScenarioRecord record;
        record.pictureFolder = "results/a";
        record.failures = {c.message};
        record.console = std::string("FAIL ") + c.message + "\n";
        record.steps = {{4, "snapshot: home", "failed", c.message}};
        runner::movePictures(record, "merged/a-2");
        EXPECT_EQ(record.failures.front(), c.renamed);
        EXPECT_EQ(record.console, std::string("FAIL ") + c.renamed + "\n");
        EXPECT_EQ(record.steps.front().message, c.renamed);
        EXPECT_EQ(record.pictureFolder, "merged/a-2");
    }
}

}  // namespace
