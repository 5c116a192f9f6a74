// An output folder never costs a user a file: the run deletes only what a run listed there, every
// name stays inside the folder, and no output may be, or hold, one of the inputs.
#include "image/AtomicFile.h"
#include "runner/RunManifest.h"
#include "tests/image/PngTestFiles.h"
#include "tests/scenario/RunOutcome.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

constexpr char onePicture[] = "version: 1\nsteps:\n  - snapshot: home\n";

// A file whose stem is no folder name inside --out gets a safe folder, and the console and the
// report say which; nothing outside --out is touched (a "...yaml" once cleaned the parent of --out).
TEST(OutputFolders, AStemThatIsNoFolderNameGetsASafeOne) {
    struct Case {
        std::string file;
        std::string folder;
    };
    const Case cases[] = {
        {"...yaml", "scenario"},       // stem ".."
        {"..yaml", "scenario"},        // stem "."
        {"report.html.yaml", "scenario"},
        {"run-files.txt.yaml", "scenario"},
        {"a\nb.yaml", "scenario"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string file = dir.file("in/" + c.file);
        writeMakingFolders(file, onePicture);
        writeMakingFolders(dir.file("holiday.gif"), "a person's animation beside --out");
        writeMakingFolders(dir.file("res/holiday.gif"), "and one in the folder above the scenario's");
        const RunOutcome outcome = runCommand({file, "--out", dir.file("res/out")});
        EXPECT_EQ(outcome.status, 1) << c.file << outcome.output;  // no stored picture yet
        EXPECT_NE(outcome.output.find("note: " + file + ": its pictures are in " + c.folder + "/"), std::string::npos)
            << outcome.output;
        EXPECT_TRUE(fs::exists(dir.file("res/out/" + c.folder + "/home.actual.png"))) << c.file;
        EXPECT_TRUE(fs::exists(dir.file("holiday.gif"))) << c.file;
        EXPECT_TRUE(fs::exists(dir.file("res/holiday.gif"))) << c.file;
        EXPECT_NE(readText(dir.file("res/out/report.html")).find("its pictures are in " + c.folder + "/"), std::string::npos)
            << c.file;
    }
}

// The next run removes what the earlier one listed, and only that: a picture the scenario no longer
// takes goes, files a person put in the folder stay, and a folder no run listed is left alone with a
// note (the cleanup once went by file pattern and took docs/mesh.gif, which no run made).
TEST(OutputFolders, ARunRemovesOnlyWhatTheEarlierRunListed) {
    TempDir dir;
    const std::string file = dir.file("docs.yaml");
    const std::string out = dir.file("proj/results");
    writeMakingFolders(out + "/docs/mesh.gif", "a person's animation");
    writeMakingFolders(out + "/notes.txt", "a person's notes");
    writeMakingFolders(file, "version: 1\nsteps:\n  - snapshot: home\n  - page: Timezone\n  - snapshot: timezone\n");
    const RunOutcome first = runCommand({file, "--out", out});
    EXPECT_NE(first.output.find("note: " + out + " holds 2 entries that no run listed in run-files.txt (docs, notes.txt)"),
              std::string::npos)
        << first.output;
    EXPECT_TRUE(fs::exists(out + "/docs/timezone.actual.png"));

    writeMakingFolders(file, "version: 1\nsteps:\n  - snapshot: home\n");
    const RunOutcome second = runCommand({file, "--out", out});
    EXPECT_EQ(second.output.find("note: "), std::string::npos) << second.output;
    EXPECT_FALSE(fs::exists(out + "/docs/timezone.actual.png")) << "listed by the earlier run";
    EXPECT_TRUE(fs::exists(out + "/docs/home.actual.png"));
    EXPECT_EQ(readText(out + "/docs/mesh.gif"), "a person's animation");
    EXPECT_EQ(readText(out + "/notes.txt"), "a person's notes");

    // A folder the earlier run made goes with it when nothing else is in it.
    writeMakingFolders(dir.file("other.yaml"), onePicture);
    runCommand({file, dir.file("other.yaml"), "--out", out});
    ASSERT_TRUE(fs::exists(out + "/other/home.actual.png"));
    runCommand({file, "--out", out});
    EXPECT_FALSE(fs::exists(out + "/other"));
    EXPECT_TRUE(fs::exists(out + "/docs/mesh.gif")) << "a folder the run did not make stays";

    // A manifest line that would leave the folder is never followed.
    writeMakingFolders(dir.file("proj/victim.gif"), "outside");
    writeMakingFolders(out + "/" + runner::runManifestName, "../victim.gif\n" + fs::absolute(dir.file("proj/victim.gif")).string() + "\n");
    runCommand({file, "--out", out});
    EXPECT_TRUE(fs::exists(dir.file("proj/victim.gif")));

    // Nor does a JUnit file's name with a line feed list the two names it would split into.
    writeMakingFolders(out + "/notes", "a person's");
    runCommand({file, "--out", out, "--junit", out + "/notes\nreport.html"});
    runCommand({file, "--out", out});
    EXPECT_TRUE(fs::exists(out + "/notes"));
}

// A report.html or run.json that no run wrote is not replaced; a folder an earlier version wrote
// (its run.json a run's record, no manifest) is a run's.
TEST(OutputFolders, AReportNoRunWroteIsNotReplaced) {
    TempDir dir;
    const std::string file = dir.file("tour.yaml");
    writeMakingFolders(file, "version: 1\nsteps:\n  - home\n");
    writeMakingFolders(dir.file("out/report.html"), "a person's page");
    const RunOutcome refused = runCommand({file, "--out", dir.file("out")});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.output, "cannot write the results: --out " + dir.file("out") +
                                  " holds a report.html that no run wrote; the run does not replace it (move it, or name "
                                  "another folder)\n");
    EXPECT_EQ(readText(dir.file("out/report.html")), "a person's page");

    writeMakingFolders(dir.file("old/run.json"), "{\"version\": 1, \"scenarios\": []}\n");
    writeMakingFolders(dir.file("old/report.html"), "an earlier version's report");
    const RunOutcome earlierVersion = runCommand({file, "--out", dir.file("old")});
    EXPECT_EQ(earlierVersion.status, 0);
    EXPECT_EQ(earlierVersion.output.find("note:"), std::string::npos) << "its report and record are not left alone";
    EXPECT_NE(readText(dir.file("old/report.html")).find("1 passed"), std::string::npos);
}

// A --junit naming one of the run's own files in its folder is refused: it was written over the
// report or the record (exit status 0), or over the manifest, so that the next run lost track.
TEST(OutputFolders, AJUnitFileThatIsOneOfTheRunsOwnIsRefused) {
    TempDir dir;
    const std::string file = dir.file("tour.yaml");
    writeMakingFolders(file, "version: 1\nsteps:\n  - home\n");
    const std::string out = dir.file("out");
    for (const std::string name : {"report.html", "run.json", runner::runManifestName}) {
        const RunOutcome outcome = runCommand({file, "--out", out, "--junit", out + "/./" + name});
        EXPECT_EQ(outcome.status, 2) << name;
        EXPECT_EQ(outcome.output, "cannot write the results: --junit " + out + "/./" + name + " is the run's own " + name +
                                      " in --out " + out + "; name another place for it\n");
        EXPECT_FALSE(fs::exists(out + "/" + name)) << name;
    }
}

// Any output that is, or holds, an input is refused before anything is written (a --junit naming the
// scenario once deleted it before it was read).
TEST(OutputFolders, AnOutputThatIsOrHoldsAnInputIsRefused) {
    TempDir dir;
    const std::string file = dir.file("proj/scenarios/x.yaml");
    writeMakingFolders(file, onePicture);
    const std::string folder = dir.file("proj/scenarios");
    const std::string pictures = dir.file("proj/scenarios/x.snapshots");
    writeMakingFolders(pictures + "/home.png", "a stored picture");
    struct Case {
        std::vector<std::string> arguments;
        std::string problem;
    };
    const Case cases[] = {
        {{file, "--out", dir.file("out"), "--junit", file}, "--junit " + file + " is the input file " + file},
        {{file, "--out", dir.file("proj")}, "--out " + dir.file("proj") + " holds the input file " + file},
        {{folder, "--out", folder}, "--out " + folder + " is the input folder " + folder},
        {{folder, "--out", dir.file("out"), "--junit", dir.file("proj")}, "--junit " + dir.file("proj") + " holds the input folder " + folder},
        {{file, "--out", dir.file("proj/scenarios/../scenarios/x.yaml")},
         "--out " + dir.file("proj/scenarios/../scenarios/x.yaml") + " is the input file " + file},
        // The stored pictures are inputs too: a JUnit file there replaced one.
        {{file, "--out", dir.file("out"), "--junit", pictures + "/home.png"},
         "--junit " + pictures + "/home.png is in " + pictures + ", the stored pictures of " + file},
        {{folder, "--out", pictures}, "--out " + pictures + " is in " + pictures + ", the stored pictures of " + file},
        {{folder, "--out", dir.file("out"), "--junit", pictures + "/new.xml", "--shard", "2/2"},
         "--junit " + pictures + "/new.xml is in " + pictures + ", the stored pictures of " + file},
    };
    for (const Case& c : cases) {
        const RunOutcome outcome = runCommand(c.arguments);
        EXPECT_EQ(outcome.status, 2) << c.problem;
        EXPECT_EQ(outcome.output.rfind("cannot write the results: " + c.problem + "; ", 0), 0u) << outcome.output;
        EXPECT_EQ(readText(file), onePicture) << c.problem;
        EXPECT_EQ(readText(pictures + "/home.png"), "a stored picture") << c.problem;
        EXPECT_FALSE(fs::exists(dir.file("out"))) << c.problem;
        EXPECT_FALSE(fs::exists(dir.file("proj/report.html"))) << c.problem;
    }
}

// Temporary files a killed run left go with the next run into the folder (and into the stored
// pictures' folder); one still being written, or newer than the run, stays.
TEST(OutputFolders, TemporariesOfAKilledRunGoWithTheNextRun) {
    TempDir dir;
    const std::string file = dir.file("tour.yaml");
    writeMakingFolders(file, "version: 1\nsteps:\n  - home\n");
    const std::string out = dir.file("out");
    const std::string abandoned[] = {out + "/report.html.tmp-Ab12Cd", out + "/tour/home.actual.png.tmp-x9Y8z7",
                                     dir.file("tour.snapshots/home.png.tmp-QQQQQQ")};
    const std::string kept[] = {out + "/tour/notes.tmp-short", out + "/tour/held.png.tmp-Held00"};
    for (const std::string& path : abandoned) writeMakingFolders(path, "half a file");
    for (const std::string& path : kept) writeMakingFolders(path, "not ours, or still written");
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const std::string& path : abandoned) fs::last_write_time(path, anHourAgo);
    for (const std::string& path : kept) fs::last_write_time(path, anHourAgo);
    const int held = open(kept[1].c_str(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    writeMakingFolders(out + "/tour/new.png.tmp-Newer1", "newer than the run");
    fs::last_write_time(out + "/tour/new.png.tmp-Newer1", fs::file_time_type::clock::now() + std::chrono::hours(1));
    EXPECT_EQ(runCommand({file, "--out", out}).status, 0);  // a lock of another open file, as a live writer's
    close(held);
    for (const std::string& path : abandoned) EXPECT_FALSE(fs::exists(path)) << path;
    for (const std::string& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_TRUE(fs::exists(out + "/tour/new.png.tmp-Newer1"));

    // A scenario's folder that holds nothing but a killed run's temporary goes with it.
    const std::string other = dir.file("other.yaml");
    writeMakingFolders(other, onePicture);
    runCommand({file, other, "--out", out});
    const std::string killedWrite = out + "/other/radio-log.jsonl.tmp-Kill01";
    writeMakingFolders(killedWrite, "half a line");
    fs::last_write_time(killedWrite, anHourAgo);
    runCommand({file, "--out", out});
    EXPECT_FALSE(fs::exists(out + "/other")) << "an empty folder no manifest lists would stay for good";
}

}  // namespace
