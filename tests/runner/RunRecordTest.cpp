// A run's record (run.json) carries each scenario from a --jobs child to its run and from the
// shards to --merge: whatever a scenario file held must come back byte for byte (but for bytes that
// are not UTF-8, which become U+FFFD so that any JSON reader takes the record), and a report drawn
// from a record escapes every text in it, whoever wrote the record.
#include "runner/Reports.h"
#include "runner/RunRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A record with the given text in every field a person or a file can fill.
runner::ScenarioRecord recordHolding(const std::string& text) {
    runner::ScenarioRecord record;
    record.file = "dir/" + text + ".yaml";
    record.failures = {text, "second\nline"};
    record.seconds = 1.25;
    record.outputFailed = true;
    record.folder = "name-2";
    record.pictureFolder = "results/name-2";
    record.flaky = text;
    record.radioLogLink = "name-2/" + text;
    record.radioLogContents = text;
    record.folderNote = text;
    record.order = 41;
    record.console = "FAIL x\r\n     " + text + "\n";
    record.name = text;
    record.simulatedMs = 65000;
    record.failureFrame = text + ".png";
    record.steps = {{7, text, "failed", text}};
    record.snapshots = {{text, text, text, true, 12, text, text, text}};
    record.captures = {{text, 3, 480, text}};
    runner::RecordedMesh mesh;
    mesh.timeline.names = {text, "B"};
    mesh.timeline.runMicros = 65'000'000;
    mesh.timeline.transmissions = 9;
    mesh.timeline.receptions = 4;
    mesh.timeline.summary.cells[{2, 1}] = {1, 2, 3, 4};
    mesh.timeline.summary.transmissions = 8;
    mesh.timeline.summary.untilMicros = 30'000'000;
    mesh.timeline.sent = {{0, 1, 5, 1, 40'000'000, 41'000'000, "#Public: " + text}};
    mesh.timeline.heard = {{1, 0, mesh::Outcome::Collision, true, -11423, 41'000'000}};
    mesh.dropped.inFlight = 2;
    mesh.dropped.radioOff = 1;
    mesh.dropped.dutyCycle = 4;
    mesh.airtime = runner::RecordedAirtime{1000, true, {{5, 1200}, {0, 0}}};
    record.mesh = mesh;
    return record;
}

TEST(RunRecord, EveryFieldComesBackByteForByteButBytesThatAreNoUtf8) {
    const runner::ScenarioRecord odd = recordHolding(std::string("bad \x01 \"byte\", \\ a tab\there, \xc3\xa4, \\u0041"));
    runner::ScenarioRecord plain;
    plain.file = "a.yaml";
    plain.passed = true;
    plain.notPlayed = true;

    const std::string json = runner::runRecordJson({odd, plain}, runner::Shard{2, 3, "--shard"});
    const runner::ReadRunRecord read = runner::parseRunRecord(json);
    ASSERT_EQ(read.problem, "");
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(runner::runRecordJson(read.records, read.shard), json) << "every field read back as written";
    const runner::ScenarioRecord& back = read.records[0];
    EXPECT_EQ(back.failures, odd.failures);
    EXPECT_EQ(back.order, 41u);
    ASSERT_TRUE(back.mesh);
    EXPECT_EQ(back.mesh->timeline.heard.at(0).power, -11423);
    EXPECT_EQ(back.mesh->timeline.sent.at(0).content, odd.mesh->timeline.sent[0].content);
    EXPECT_FALSE(read.records[1].mesh);
    EXPECT_TRUE(read.records[1].notPlayed);
    runner::ScenarioRecord latin1;
    latin1.failures = {"bad \xff byte"};
    EXPECT_EQ(runner::parseRunRecord(runner::runRecordJson({latin1})).records.at(0).failures.at(0), "bad \xef\xbf\xbd byte");
    EXPECT_TRUE(runner::parseRunRecord(runner::runRecordJson({})).records.empty());
}

// --merge draws its report from records it did not write: markup in any field stays text.
TEST(RunRecord, MarkupInAnyFieldComesOutEscaped) {
    const runner::ReadRunRecord read =
        runner::parseRunRecord(runner::runRecordJson({recordHolding("<script>alert(1)</script>")}));
    ASSERT_EQ(read.problem, "");
    const std::string html = runner::htmlReport(read.records, "");
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(html.find("#Public: &lt;script&gt;"), std::string::npos) << "the timeline too";
}

TEST(RunRecord, TextThatIsNoRunsRecordIsNamed) {
    struct Case {
        std::string text;
        std::string problem;
    };
    const std::string fields = R"("passed": true, "failures": [], "seconds": 0, "outputFailed": false, "folder": "", )"
                               R"("pictureFolder": "", "notPlayed": false, "flaky": "", )"
                               R"("radioLogLink": "", "radioLogContents": "", "folderNote": "", "order": 0, "console": "", "name": "", )"
                               R"("simulatedMs": 0, )"
                               R"("failureFrame": "", "steps": [], "snapshots": [], "captures": [], "mesh": )";
    const std::string mesh = R"({"names": ["A"], "runMicros": 1, "transmissions": 0, "receptions": 0, "droppedInFlight": 0, )"
                             R"("droppedRadioOff": 0, "droppedDutyCycle": 0, "airtime": null, "summary": {"maxSpans": 200, "spanMicros": 1, "transmissions": 0, )"
                             R"("receptions": 0, "untilMicros": 0, "cells": []}, "sent": [], "heard": )";
    const std::string bad = "scenario 1 of the record lacks a field or has one of the wrong kind";
    const Case cases[] = {
        {"", "not JSON (byte 1: a value expected)"},
        {"{\"version\": 2, \"scenarios\": [", "not JSON (byte 30: a value expected)"},
        {"{\"version\": 2, \"scenarios\": []} x", "not JSON (byte 33: more after the value)"},
        {"[1, 2]", "not a run's record"},
        {"{\"version\": 1, \"scenarios\": []}",
         "a record of version 1; this program reads version 2 (play the files again with this program)"},
        {"{\"version\": 2, \"scenarios\": [{\"file\": \"a\", " + fields + "null}]}", ""},
        {"{\"version\": 2, \"scenarios\": [{" + fields + "null}]}", bad},
        {"{\"version\": 2, \"scenarios\": [{\"file\": 7, " + fields + "null}]}", bad},
        {"{\"version\": 2, \"scenarios\": [{\"file\": \"a\", " + fields + mesh + "[]}}]}", ""},
        {"{\"version\": 2, \"scenarios\": [{\"file\": \"a\", " + fields + mesh + "[[0, 1, 0, true, -100, 5]]}}]}", bad},
        {"{\"version\": 2, \"scenarios\": [{\"file\": \"a\", " + fields + mesh + "[[0, 0, 9, true, -100, 5]]}}]}", bad},
        {"{\"version\": 2, \"scenarios\": [{\"file\": \"a\", " + fields + mesh + "[[0, 0, 0, true, -100, -5]]}}]}", bad},
        {std::string(100, '['), "not JSON (byte 66: nested too deeply)"},
    };
    for (const Case& c : cases) EXPECT_EQ(runner::parseRunRecord(c.text).problem, c.problem) << c.text;
}

}  // namespace
