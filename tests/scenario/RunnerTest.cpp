#include "image/Png.h"
#include "runner/Reports.h"
#include "runner/RunCommand.h"
#include "tests/image/PngTestFiles.h"
#include "tests/scenario/RunOutcome.h"
#include "tests/support/DecodedGif.h"
#include "tests/support/SyncedFiles.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

using Outcome = RunOutcome;
constexpr auto run = runCommand;

void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}



constexpr char twoPages[] = "version: 1\nsteps:\n  - snapshot: home\n  - page: Timezone\n  - snapshot: timezone\n";

class ScenarioRunner : public ::testing::Test {
protected:
    TempDir dir;
    std::string file = dir.file("tour.yaml");
    std::string out = dir.file("out");
    std::string stored(const std::string& name) { return dir.file("tour.snapshots/" + name + ".png"); }
};

TEST_F(ScenarioRunner, UpdateStoresMissingPicturesOnceAndNeverDeletes) {
    write(file, twoPages);
    const Outcome missing = run({file, "--out", out});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(occurrences(missing.output, "no stored picture"), 2u) << missing.output;
    EXPECT_FALSE(fs::exists(stored("home")));

    fs::create_directories(dir.file("tour.snapshots"));
    write(stored("unrelated"), "kept");
    const Outcome update = run({file, "--out", out, "--update"});
    EXPECT_EQ(update.status, 0);
    EXPECT_EQ(update.output, "wrote " + stored("home") + "\nwrote " + stored("timezone") + "\nPASS " + file +
                                 "\n1 passed, 0 failed\nreport: " + out + "/report.html\n");
    // A one-bit greyscale picture: IHDR bit depth 1, colour type 0.
    const std::string png = readText(stored("home"));
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png[24], 1);
    EXPECT_EQ(png[25], 0);
    EXPECT_EQ(readText(stored("unrelated")), "kept");

    const Outcome again = run({file, "--out", out, "--update"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(occurrences(again.output, "wrote"), 0u);
    const Outcome plain = run({file, "--out", out});
    EXPECT_EQ(plain.status, 0);
}

// The pictures --update stores are accepted by a person and reach the disk before their rename;
// the run's own output (pictures, GIF, report, JUnit) is made again by the next run and only renamed.
TEST_F(ScenarioRunner, OnlyPicturesStoredByUpdateAreSynced) {
    write(file, "version: 1\nsteps:\n  - capture: {start: tour}\n  - snapshot: home\n  - page: Timezone\n"
                "  - capture: stop\n  - snapshot: timezone\n  - expect-text: NOT ON THE SCREEN\n");
    const SyncedFiles synced;
    EXPECT_EQ(run({file, "--out", out, "--update", "--junit", dir.file("junit.xml")}).status, 1);
    EXPECT_EQ(synced.targets(), (std::vector<std::string>{"home.png", "timezone.png"}));
    EXPECT_TRUE(fs::exists(out + "/tour/tour.gif"));
    EXPECT_TRUE(fs::exists(dir.file("junit.xml")));
}

TEST_F(ScenarioRunner, AMismatchWritesThreePicturesAndTheCommandThatAcceptsIt) {
    write(file, twoPages);
    ASSERT_EQ(run({file, "--out", out, "--update"}).status, 0);
    write(file, "version: 1\nsteps:\n  - snapshot: home\n  - page: Sound\n  - snapshot: timezone\n");
    const Outcome changed = run({file, "--out", out});
    EXPECT_EQ(changed.status, 1);
    const std::string failure = "FAIL " + file + ":5: snapshot \"timezone\": ";
    ASSERT_EQ(changed.output.rfind(failure, 0), 0u) << changed.output;
    EXPECT_NE(changed.output.find(" pixels differ in x "), std::string::npos);
    EXPECT_NE(changed.output.find("; accept the new picture with: varnel-simulator --run " + file + " --update"),
              std::string::npos);
    for (const char* kind : {"expected", "actual", "diff"}) {
        EXPECT_TRUE(fs::exists(out + "/tour/timezone." + kind + ".png")) << kind;
    }
    const std::string report = readText(out + "/report.html");
    EXPECT_NE(report.find("1 failed"), std::string::npos);
    // home matched (one picture), timezone differs (three).
    EXPECT_EQ(occurrences(report, "src=\"data:image/png;base64,"), 4u);
    EXPECT_EQ(occurrences(report, "src=\"file"), 0u);
}

// A failed text or state step leaves the frame of that moment in the output folder and the report,
// as a mismatch does; the next run's folder holds its own pictures only, never an earlier run's.
TEST_F(ScenarioRunner, AFailedStepShowsItsFrameAndAFolderHoldsOnlyThisRunsPictures) {
    write(file, "version: 1\nsteps:\n  - page: Timezone\n  - snapshot: timezone\n  - expect-text: Nowhere 42\n");
    ASSERT_EQ(run({file, "--out", out, "--update"}).status, 1);
    write(file, "version: 1\nsteps:\n  - snapshot: timezone\n");  // differs: expected, actual, diff
    ASSERT_EQ(run({file, "--out", out}).status, 1);
    ASSERT_TRUE(fs::exists(out + "/tour/timezone.diff.png"));
    const FramePicture timezone = readFramePng(stored("timezone"), 4);
    ASSERT_EQ(int(timezone.status), int(FramePicture::Status::Ok));

    for (const char* step : {"expect-text: Nowhere 42", "wait-text: {text: Nowhere 42, timeout: 100ms}", "expect: {page: Sound}",
                             "wait-until: {page: Sound, timeout: 100ms}"}) {
        write(file, std::string("version: 1\nsteps:\n  - page: Timezone\n  - ") + step + "\n");
        const Outcome outcome = run({file, "--out", out});
        EXPECT_EQ(outcome.status, 1) << step;
        std::vector<std::string> pictures;
        for (const fs::directory_entry& entry : fs::directory_iterator(out + "/tour")) {
            pictures.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(pictures, std::vector<std::string>{"line-4+failed.actual.png"}) << step;
        const FramePicture frame = readFramePng(out + "/tour/line-4+failed.actual.png", 4);
        ASSERT_EQ(int(frame.status), int(FramePicture::Status::Ok)) << step;
        EXPECT_TRUE(std::equal(std::begin(frame.frame), std::end(frame.frame), std::begin(timezone.frame))) << step;
        const std::string report = readText(out + "/report.html");
        EXPECT_NE(report.find("the frame when the step failed"), std::string::npos) << step;
    }
}

// A capture that cannot be written fails the run, but it is no step whose frame tells what went
// wrong: no failure picture is kept, neither for a stop step nor for the stop at the scenario's end.
TEST_F(ScenarioRunner, AnUnwritableCaptureKeepsNoFailurePicture) {
    for (const char* stop : {"  - capture: stop\n  - page: Sound\n", "  - page: Sound\n"}) {
        fs::create_directories(out + "/tour/clip.gif");
        write(out + "/tour/clip.gif/in-the-way", "a folder where the animation would go");
        write(file, std::string("version: 1\nsteps:\n  - capture: {start: clip}\n  - page: Timezone\n") + stop);
        const Outcome outcome = run({file, "--out", out});
        EXPECT_EQ(outcome.status, 1) << stop;
        EXPECT_NE(outcome.output.find("capture \"clip\": cannot write "), std::string::npos) << outcome.output;
        for (const fs::directory_entry& entry : fs::directory_iterator(out + "/tour")) {
            EXPECT_EQ(entry.path().filename().string().find("+failed"), std::string::npos) << entry.path() << " " << stop;
        }
        EXPECT_EQ(readText(out + "/report.html").find("the frame when the step failed"), std::string::npos) << stop;
    }
}

// Hints name the program as it was started, and the output folder and JUnit file are checked
// before anything runs: --out makes the folder with its parents, a missing parent of the JUnit file
// is named with the system's reason.
TEST_F(ScenarioRunner, OutputsAreCheckedFirstAndHintsNameTheProgramAsInvoked) {
    write(file, "version: 1\nsteps:\n  - snapshot: home\n");
    write(dir.file("a-file"), "x");
    fs::create_directories(dir.file("a-folder"));
    struct Case {
        std::vector<std::string> options;
        std::string line;
    };
    const Case cases[] = {
        {{"--out", dir.file("a-file")}, "cannot write the results: --out " + dir.file("a-file") + ": Not a directory"},
        {{"--out", out, "--junit", dir.file("missing/junit.xml")},
         "cannot write the results: --junit " + dir.file("missing/junit.xml") + ": No such file or directory"},
        {{"--out", out, "--junit", dir.file("a-folder")}, "cannot write the results: --junit " + dir.file("a-folder") + ": Is a directory"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{file};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.status, 2) << c.line;
        EXPECT_EQ(outcome.output, c.line + "\n");
    }
    EXPECT_FALSE(fs::exists(dir.file("missing")));

    EXPECT_EQ(run({file, "--out", dir.file("deeper/ci/results")}).status, 1);  // a snapshot not stored yet
    EXPECT_TRUE(fs::is_regular_file(dir.file("deeper/ci/results/report.html")));

    runner::ParsedRunArguments parsed = runner::parseRunArguments({file, "--out", out});
    parsed.options.program = "build/varnel-simulator";
    std::FILE* sink = std::tmpfile();
    EXPECT_EQ(runner::runScenarios(parsed.options, sink), 1);
    std::rewind(sink);
    char line[1024] = {};
    ASSERT_TRUE(std::fgets(line, sizeof line, sink));
    std::fclose(sink);
    EXPECT_NE(std::string(line).find("; store it with: build/varnel-simulator --run " + file + " --update"),
              std::string::npos)
        << line;
}

// A run starts by removing what an earlier run left of the files it writes. On a full disk it
// writes none of them, so none of the earlier run's stays beside it; it names the system's reason
// for each and ends with 2, an output error, though its scenario passed.
TEST_F(ScenarioRunner, OnAFullDiskNoEarlierRunsFilesStayAndTheRunIsAnOutputError) {
    const std::string junit = dir.file("junit.xml");
    write(file, "version: 1\nsteps:\n  - page: Timezone\n  - expect-text: Nowhere 42\n");
    ASSERT_EQ(run({file, "--out", out, "--junit", junit}).status, 1);
    const std::vector<std::string> earlier = {out + "/report.html", junit, out + "/run.json",
                                              out + "/tour/line-4+failed.actual.png"};
    for (const std::string& path : earlier) ASSERT_TRUE(fs::exists(path)) << path;
    write(file, "version: 1\nsteps:\n  - home\n");
    setFileWriter([](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    const Outcome outcome = run({file, "--out", out, "--junit", junit});
    setFileWriter(nullptr);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.output, "PASS " + file + "\n1 passed, 0 failed\ncannot write " + out +
                                  "/report.html: No space left on device\ncannot write " + junit +
                                  ": No space left on device\ncannot write " + out + "/run.json: No space left on device\n");
    for (const std::string& path : earlier) EXPECT_FALSE(fs::exists(path)) << path;
}

// Every frame between start and stop on simulated time, also those no step would draw on its own:
// the boot animation ticks by while the file only waits.
TEST_F(ScenarioRunner, ACaptureWritesItsAnimationBesideTheReport) {
    write(file, "version: 1\nstart: {boot: splash}\nsteps:\n  - wait: 500ms\n  - capture: {start: boot, factor: 2}\n"
                "  - wait: 2s\n  - page: Timezone\n  - wait: 1s\n  - capture: stop\n  - wait: 1s\n"
                "  - capture: {start: rest}\n  - event: rx-packet\n  - wait: 300ms\n");
    const Outcome outcome = run({file, "--out", out});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    DecodedGif boot;
    ASSERT_TRUE(decodeGif(out + "/tour/boot.gif", boot));
    EXPECT_EQ(boot.width, 256);
    EXPECT_EQ(boot.totalDelay(), 300);
    EXPECT_GT(boot.delays.size(), 10u);
    EXPECT_TRUE(boot.loopsForever);
    DecodedGif rest;  // a capture still running ends with the scenario
    ASSERT_TRUE(decodeGif(out + "/tour/rest.gif", rest));
    EXPECT_EQ(rest.width, 512);
    EXPECT_EQ(rest.totalDelay(), 30);
    const std::string report = readText(out + "/report.html");
    EXPECT_EQ(occurrences(report, "src=\"data:image/gif;base64,"), 2u);
}

TEST_F(ScenarioRunner, StoredPicturesAreComparedByTheirPixelsNotTheirBytes) {
    write(file, "version: 1\nsteps:\n  - snapshot: home\n");
    ASSERT_EQ(run({file, "--out", out, "--update"}).status, 0);
    const FramePicture picture = readFramePng(stored("home"), 4);
    ASSERT_EQ(picture.status, FramePicture::Status::Ok);
    // The same picture as an 8-bit RGB file still matches.
    ASSERT_TRUE(writePng(picture.frame, stored("home"), 4));
    EXPECT_EQ(run({file, "--out", out}).status, 0);

    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"wrong size", [&] { writeGreyPng(picture.frame, stored("home"), 2); }, "is 256x128, not 512x256"},
        {"not a PNG", [&] { write(stored("home"), "not a picture"); }, "cannot be read as a PNG"},
        {"uneven squares",
         [&] {
             std::vector<uint8_t> rgb(512 * 256 * 3, 0);
             std::fill_n(&rgb[3 * (512 * 1 + 1)], 3, uint8_t{255});  // one white pixel inside a dark square
             writeRgbPng(rgb.data(), 512, 256, stored("home"));
         },
         "is not made of 4x4 squares of one shade"},
    };
    for (const Case& c : cases) {
        c.spoil();
        const Outcome outcome = run({file, "--out", out});
        EXPECT_EQ(outcome.status, 1) << c.what;
        EXPECT_NE(outcome.output.find(c.message), std::string::npos) << c.what << ": " << outcome.output;
    }
}

constexpr char twoNodes[] =
    "version: 1\nmesh:\n  seed: 2\n  nodes:\n    - {name: Anna, kind: device, at: [0, 0], channels: [Public]}\n"
    "    - {name: Ben, kind: device, at: [800, 0], channels: [Public]}\n";

TEST_F(ScenarioRunner, AMeshRunWritesItsRadioLogAndTimelineAndABrokenMeshRunsNothing) {
    write(file, std::string(twoNodes) + "steps:\n  - page: Messages\n  - key: [enter, enter, enter, enter, enter]\n"
                                        "  - wait: 2s\n  - on: Ben\n  - snapshot: ben\n");
    Outcome outcome = run({file, "--out", out, "--update"});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const std::string log = readText(out + "/tour/radio-log.jsonl");
    EXPECT_EQ(occurrences(log, "\n"), 4u) << log;  // Anna's packet, Ben's forward, and each one heard
    EXPECT_EQ(log.rfind("{\"event\":\"tx\",\"transmission\":0,\"node\":\"Anna\",\"origin\":\"Anna\",\"packet\":1,", 0), 0u);
    const std::string report = readText(out + "/report.html");
    EXPECT_EQ(occurrences(report, "<svg"), 1u);
    EXPECT_EQ(occurrences(report, "<rect class=\"tx\""), 2u);
    EXPECT_NE(report.find("Ben &middot; ben"), std::string::npos);

    fs::remove_all(out);
    write(file, std::string(twoNodes) + "steps:\n  - on: Anne\n  - snapshot: x\n");
    outcome = run({file, "--out", out});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.output.substr(0, outcome.output.find('\n')),
              "FAIL " + file + ":8:9: on needs a node of the mesh (Anna, Ben); got \"Anne\"; did you mean \"Anna\"?");
    EXPECT_FALSE(fs::exists(out + "/tour"));
}

// A minute's run whose packets fly within a few seconds: the report adds a closer timeline of them.
TEST_F(ScenarioRunner, AMeshRunsReportLooksCloserAtTrafficThatSitsInAFewSecondsOfAMinute) {
    write(file, "version: 1\nmesh:\n  seed: 2\n  radio: {frequency: 869.525, sf: 7, bandwidth: 125, coding-rate: 5, power: 14}\n"
                "  nodes:\n    - {name: Anna, kind: device, at: [0, 0], channels: [Public]}\n"
                "    - {name: Ben, kind: device, at: [800, 0], channels: [Public]}\n"
                "steps:\n  - wait: 30s\n  - page: Messages\n  - key: [enter, enter, enter, enter, enter]\n  - wait: 35s\n");
    const Outcome outcome = run({file, "--out", out});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const std::string report = readText(out + "/report.html");
    EXPECT_EQ(occurrences(report, "<svg"), 2u);
    EXPECT_EQ(occurrences(report, "<h4>Closer: 3"), 1u) << report;
    EXPECT_EQ(occurrences(report, "<rect class=\"tx\""), 4u);  // Anna's packet and Ben's forward, in each
}

TEST_F(ScenarioRunner, FilesThatCannotBePlayedFailWithTheirPlace) {
    fs::create_directories(dir.file("empty"));
    write(dir.file("big.yaml"), std::string((1u << 20) + 1, '#'));
    write(dir.file("broken.yaml"), "version: 1\nsteps: [\n");
    struct Case {
        std::string path;
        std::string line;
    };
    const Case cases[] = {
        {dir.file("missing.yaml"), "FAIL " + dir.file("missing.yaml") + ":1:1: no such file"},
        {dir.file("empty"), "FAIL " + dir.file("empty") + ":1:1: no scenario files (*.yaml) in this folder or below it"},
        {dir.file("big.yaml"), "FAIL " + dir.file("big.yaml") + ":1:1: the file has 1048577 bytes; the limit is 1048576"},
        {dir.file("broken.yaml"), "FAIL " + dir.file("broken.yaml") + ":3:1: YAML: end of sequence flow not found"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run({c.path, "--out", out});
        EXPECT_EQ(outcome.status, 1) << c.path;
        EXPECT_EQ(outcome.output.substr(0, outcome.output.find('\n')), c.line);
    }
}

TEST_F(ScenarioRunner, AFolderRunsItsScenariosInNameOrderAndTheReportPutsFailuresFirst) {
    write(dir.file("b.yaml"), "version: 1\nsteps:\n  - expect: {page: Home}\n");
    write(dir.file("a.yaml"), "version: 1\nname: Alpha\nsteps:\n  - expect: {page: Sound}\n");
    write(dir.file("notes.txt"), "not a scenario");
    const Outcome outcome = run({dir.path, "--out", out, "--junit", dir.file("junit.xml")});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.output.substr(0, outcome.output.find("report:")),
              "FAIL " + dir.file("a.yaml") + ":4: page is \"Home\" (0), expected \"Sound\" (3)\nPASS " +
                  dir.file("b.yaml") + "\n1 passed, 1 failed\n");
    const std::string report = readText(out + "/report.html");
    EXPECT_LT(report.find("FAIL Alpha"), report.find("PASS b"));
    const std::string junit = readText(dir.file("junit.xml"));
    EXPECT_NE(junit.find("<testsuites tests=\"2\" failures=\"1\""), std::string::npos);
    EXPECT_NE(junit.find("<failure message=\"" + dir.file("a.yaml") + ":4: page is &quot;Home&quot; (0)"),
              std::string::npos);
}

TEST(ScenarioReports, MarkupEscapesEverythingAFileCanHold) {
    runner::ScenarioReport report;
    report.file = "a<b>&\"c\".yaml";
    report.name = "x";
    report.failures = {std::string("bad \x01 byte \xff and </failure> ]]>")};
    const std::string junit = runner::junitReport({runner::recordOf(report, "")});
    EXPECT_NE(junit.find("name=\"a&lt;b&gt;&amp;&quot;c&quot;.yaml\""), std::string::npos);
    EXPECT_NE(junit.find("bad ? byte ? and &lt;/failure&gt; ]]&gt;"), std::string::npos);
    const std::string html = runner::htmlReport({runner::recordOf(report, "")}, "");
    EXPECT_EQ(html.find("</failure>"), std::string::npos);
}

TEST(ScenarioArguments, UsageErrors) {
    struct Case {
        std::vector<std::string> arguments;
        const char* problem;
    };
    const Case cases[] = {
        {{}, "--run needs at least one scenario file or folder"},
        {{"--update"}, "--run needs at least one scenario file or folder"},
        {{"a.yaml", "--out"}, "--out needs a value"},
        {{"a.yaml", "--out", "x", "--out", "y"}, "--out given twice"},
        {{"a.yaml", "--junit", ""}, "--junit needs a value"},
        {{"a.yaml", "--update", "--update"}, "--update given twice"},
        {{"a.yaml", "--verbose"}, "--run does not take '--verbose' (a path starting with '-' is written ./--verbose)"},
        {{"a.yaml", "--out", "-results"}, "--out does not take '-results' (a path starting with '-' is written ./-results)"},
        {{"a.yaml", "--junit", "--update"}, "--junit does not take '--update' (a path starting with '-' is written ./--update)"},
        {{"a.yaml", "-j", "x"}, "-j needs a number of processes (0: one per processor it may use), not 'x'"},
        {{"a.yaml", "--jobs", "-1"}, "--jobs needs a number of processes (0: one per processor it may use), not '-1'"},
        {{"a.yaml", "--jobs"}, "--jobs needs a number of processes (0: one per processor it may use)"},
        {{"a.yaml", "-j", "2", "--jobs", "2"}, "--jobs given twice"},
        {{"a.yaml", "b", "--out", "o", "--junit", "j.xml", "--update", "--jobs", "0"}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runner::parseRunArguments(c.arguments).problem, c.problem) << ::testing::PrintToString(c.arguments);
    }
    const runner::RunOptions options = runner::parseRunArguments({"a", "--update", "b"}).options;
    EXPECT_EQ(options.paths, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(options.outputFolder, "build/scenario-results");
    EXPECT_FALSE(options.outputFolderGiven);
    EXPECT_TRUE(runner::parseRunArguments({"a", "--out", "o"}).options.outputFolderGiven);
    EXPECT_TRUE(options.update);
}

}  // namespace
