// A run's record (run.json) carries each scenario from a --jobs child to its run and from the
// shards to --merge: whatever a scenario file held must come back byte for byte, but for bytes that
// are not UTF-8, which become U+FFFD so that any JSON reader takes the record.
#include "runner/RunRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RunRecord, EveryFieldComesBackByteForByteButBytesThatAreNoUtf8) {
    runner::ScenarioRecord odd;
    odd.file = "dir/\"quoted\" \\ name.yaml";
    odd.passed = false;
    odd.failures = {std::string("bad \x01 byte \xff, a tab\there, \xc3\xa4, \\u0041 as text"), "second\nline"};
    odd.seconds = 1.25;
    odd.outputFailed = true;
    odd.folder = "name-2";
    odd.pictureFolder = "results/name-2";
    odd.radioLogLink = "name-2/radio-log.jsonl";
    odd.order = 41;
    odd.console = "FAIL x\r\n     y\n";
    odd.section = "<section class=\"failed\">\x7f</section>\n";
    runner::ScenarioRecord plain;
    plain.file = "a.yaml";
    plain.passed = true;

    const runner::ReadRunRecord read = runner::parseRunRecord(runner::runRecordJson({odd, plain}));
    ASSERT_EQ(read.problem, "");
    ASSERT_EQ(read.records.size(), 2u);
    const runner::ScenarioRecord& back = read.records[0];
    EXPECT_EQ(back.file, odd.file);
    EXPECT_FALSE(back.passed);
    const std::vector<std::string> valid = {"bad \x01 byte \xef\xbf\xbd, a tab\there, \xc3\xa4, \\u0041 as text",
                                            "second\nline"};
    EXPECT_EQ(back.failures, valid);
    EXPECT_DOUBLE_EQ(back.seconds, 1.25);
    EXPECT_TRUE(back.outputFailed);
    EXPECT_EQ(back.folder, odd.folder);
    EXPECT_EQ(back.pictureFolder, odd.pictureFolder);
    EXPECT_EQ(back.radioLogLink, odd.radioLogLink);
    EXPECT_EQ(back.order, 41u);
    EXPECT_EQ(back.console, odd.console);
    EXPECT_EQ(back.section, odd.section);
    EXPECT_TRUE(read.records[1].passed);
    EXPECT_TRUE(read.records[1].failures.empty());
    EXPECT_TRUE(runner::parseRunRecord(runner::runRecordJson({})).records.empty());
}

TEST(RunRecord, TextThatIsNoRunsRecordIsNamed) {
    struct Case {
        std::string text;
        std::string problem;
    };
    const std::string fields = R"("passed": true, "failures": [], "seconds": 0, "outputFailed": false, "folder": "", )"
                               R"("radioLogLink": "", "order": 0, "console": "", "section": "")";
    const Case cases[] = {
        {"", "not JSON (byte 1: a value expected)"},
        {"{\"version\": 1, \"scenarios\": [", "not JSON (byte 30: a value expected)"},
        {"{\"version\": 1, \"scenarios\": [{\"file\": \"a\\", "not JSON (byte 42: a string without its end)"},
        {"{\"version\": 1, \"scenarios\": []} x", "not JSON (byte 33: more after the value)"},
        {"[1, 2]", "not a run's record"},
        {"{\"version\": 2, \"scenarios\": []}", "a record of version 2; this program reads version 1"},
        {"{\"version\": 1, \"scenarios\": [{" + fields + "}]}",
         "scenario 1 of the record lacks a field or has one of the wrong kind"},
        {"{\"version\": 1, \"scenarios\": [{\"file\": 7, " + fields + "}]}",
         "scenario 1 of the record lacks a field or has one of the wrong kind"},
        {std::string(100, '['), "not JSON (byte 66: nested too deeply)"},
    };
    for (const Case& c : cases) EXPECT_EQ(runner::parseRunRecord(c.text).problem, c.problem) << c.text;
}

}  // namespace
