// --merge trusts no path a record names, copies only finished files and writes its report, JUnit
// file and record all three or none.
#include "image/AtomicFile.h"
#include "runner/MergeCommand.h"
#include "tests/image/PngTestFiles.h"
#include "tests/scenario/RunOutcome.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

RunOutcome merge(const std::string& out, const std::vector<std::string>& runs) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    const int status = runner::mergeRuns(out, runs, 0, stream);
    std::fclose(stream);
    RunOutcome outcome{status, std::string(buffer, size)};
    std::free(buffer);
    return outcome;
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file()) files.push_back(fs::relative(it->path(), folder).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class Merge : public ::testing::Test {
protected:
    TempDir dir;
    std::string shard = dir.file("shard");
    std::string out = dir.file("merged");
    void SetUp() override {
        writeMakingFolders(dir.file("tour.yaml"), "version: 1\nsteps:\n  - snapshot: home\n");
        ASSERT_EQ(runCommand({dir.file("tour.yaml"), "--out", shard, "--update"}).status, 0);
    }
};

// A record's folder or radio log link that would leave its run's folder refuses the whole merge, and
// nothing outside is touched (a folder of "../victim" once had its pictures deleted).
TEST_F(Merge, ARecordsPathsMustStayInsideItsRunsFolder) {
    writeMakingFolders(dir.file("victim/holiday.gif"), "a person's animation");
    writeMakingFolders(dir.file("victim/radio-log.jsonl"), "a person's log");
    const std::string record = readText(shard + "/run.json");
    struct Case {
        std::string from, to, problem;
    };
    const Case cases[] = {
        {"\"folder\": \"tour\"", "\"folder\": \"../victim\"", "names the folder '../victim', which is not a folder inside " + shard},
        {"\"folder\": \"tour\"", "\"folder\": \"" + dir.file("victim") + "\"", "names the folder '" + dir.file("victim") + "'"},
        {"\"folder\": \"tour\"", "\"folder\": \"..\"", "names the folder '..'"},
        // A NUL would end the console line there: control characters show as '?'.
        {"\"folder\": \"tour\"", "\"folder\": \"to\\u0000u\\nr\"", "names the folder 'to?u?r', which is not a folder inside " + shard + "\n"},
        {"\"radioLogLink\": \"\"", "\"radioLogLink\": \"../victim/radio-log.jsonl\"",
         "links the radio log '../victim/radio-log.jsonl', which is not a file in " + shard + "/tour"},
    };
    for (const Case& c : cases) {
        std::string changed = record;
        ASSERT_NE(changed.find(c.from), std::string::npos) << changed;
        changed.replace(changed.find(c.from), c.from.size(), c.to);
        writeMakingFolders(shard + "/run.json", changed);
        const RunOutcome outcome = merge(out, {shard});
        EXPECT_EQ(outcome.status, 2) << c.problem;
        EXPECT_EQ(outcome.output.rfind("cannot merge: " + shard + "/run.json: scenario 1 " + c.problem, 0), 0u) << outcome.output;
        EXPECT_FALSE(fs::exists(out)) << c.problem;
        EXPECT_EQ(filesIn(dir.file("victim")), (std::vector<std::string>{"holiday.gif", "radio-log.jsonl"})) << c.problem;
    }
}

// A record is data to the merge: markup someone put in any of its texts reaches the merged report
// as text (its section's HTML was once pasted in as it stood).
TEST_F(Merge, MarkupInARecordComesOutEscaped) {
    std::string record = readText(shard + "/run.json");
    const std::string script = "<script>alert(1)</script>";
    for (const std::string& from : {std::string("\"name\": \"tour\""), std::string("\"node\": \"\""),
                                    std::string("\"status\": \"stored by --update\""), std::string("\"folderNote\": \"\"")}) {
        ASSERT_NE(record.find(from), std::string::npos) << from << "\n" << record;
        record.replace(record.find(from), from.size(), from.substr(0, from.find(':') + 2) + "\"" + script + "\"");
    }
    writeMakingFolders(shard + "/run.json", record);
    ASSERT_EQ(merge(out, {shard}).status, 0);
    const std::string html = readText(out + "/report.html");
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(occurrences(html, "&lt;script&gt;alert(1)&lt;/script&gt;"), 4u);
}

// Temporary files a killed run left in a shard's folder are not copied; an earlier merge's files go.
TEST_F(Merge, CopiesOnlyFinishedFilesAndShowsThisMergeOnly) {
    writeMakingFolders(shard + "/tour/gone.actual.png", "listed by no run, and not in the record's folder when merged again");
    ASSERT_EQ(merge(out, {shard}).status, 0);
    writeMakingFolders(shard + "/tour/home.actual.png.tmp-Ab12Cd", "half a picture");
    fs::remove(shard + "/tour/gone.actual.png");
    const RunOutcome outcome = merge(out, {shard});
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(filesIn(out), (std::vector<std::string>{"junit.xml", "report.html", "run-files.txt", "run.json",
                                                      "tour/home.actual.png"}));
}

// On a full disk every failure names the system's reason, and the report, JUnit file and record are
// written all three or none: here the pictures fit and the report does not.
TEST_F(Merge, OnAFullDiskTheReportsAreWrittenAllOrNone) {
    ASSERT_EQ(merge(out, {shard}).status, 0);
    // Writes of a picture's size pass, a report's do not.
    static size_t room;
    room = fs::file_size(shard + "/tour/home.actual.png");
    ASSERT_LT(room, fs::file_size(out + "/report.html"));
    setFileWriter([](int fd, const void* bytes, size_t size) -> ssize_t {
        if (size <= room) return ::write(fd, bytes, size);
        errno = ENOSPC;
        return -1;
    });
    const RunOutcome outcome = merge(out, {shard});
    setFileWriter(nullptr);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.output.find("cannot write " + out + "/report.html: No space left on device"), std::string::npos)
        << outcome.output;
    EXPECT_EQ(filesIn(out), (std::vector<std::string>{"run-files.txt", "tour/home.actual.png"}));

    setFileWriter([](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    const RunOutcome nothing = merge(out, {shard});
    setFileWriter(nullptr);
    EXPECT_EQ(nothing.status, 2);
    EXPECT_NE(nothing.output.find(": No space left on device\nno report written: the merge is incomplete\n"), std::string::npos)
        << nothing.output;
    EXPECT_EQ(filesIn(out), (std::vector<std::string>{"run-files.txt"})) << "no zero-byte pictures";
}

}  // namespace
