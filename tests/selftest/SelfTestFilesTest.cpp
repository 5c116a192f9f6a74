// What a failing, interrupted or unwritable run leaves on disk, and what it says.
#include "tests/selftest/ScratchRepository.h"
#include "tests/support/SyncedFiles.h"

#include "image/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <regex>

namespace {

const std::string firstFixture = "double-menu-sound-on";
const std::string oldList = "an earlier list\n";
const std::string earlierGallery = "<p>an earlier run</p>\n";

// A path's kind and content, to compare before and after a run.
std::string onDisk(const fs::path& path) {
    if (fs::is_directory(path)) return "folder";
    if (!fs::exists(path)) return "absent";
    return "file: " + readFile(path);
}

// Every temporary file of an atomic write left under the folder.
std::vector<std::string> leftoverTemporaries(const fs::path& folder) {
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().filename().string().find(".tmp-") != std::string::npos) left.push_back(entry.path());
    }
    return left;
}

// Frame files that are not a whole frame.
std::vector<std::string> brokenFrames(const fs::path& folder) {
    std::vector<std::string> broken;
    if (!fs::is_directory(folder)) return broken;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".fb" && entry.file_size() != 1024) broken.push_back(entry.path());
    }
    return broken;
}

// An earlier passing run's results in the output folder.
void earlierPass(const fs::path& folder) {
    fs::create_directories(folder);
    writeFile(folder / "TEST-RESULTS.txt", "PASS: an earlier run\n");
    writeFile(folder / "index.html", earlierGallery);
}

// A disk that fills up, or a Ctrl-C, after this many writes (the fixture files are written on two threads).
std::atomic<int> writesLeft = 0;

ssize_t fillsUp(int fd, const void* bytes, size_t size) {
    if (writesLeft-- > 0) return ::write(fd, bytes, size);
    errno = ENOSPC;
    return -1;
}

ssize_t interrupted(int fd, const void* bytes, size_t size) {
    if (writesLeft-- == 0) std::raise(SIGINT);
    return ::write(fd, bytes, size);
}

class SelfTestFiles : public ScratchRepository {
protected:
    void TearDown() override {
        setFileWriter(nullptr);
        ScratchRepository::TearDown();
    }

    // Nothing half-written, no temporaries, no PASS and not the earlier run's gallery.
    void expectNothingLeftBehind(const char* name) {
        EXPECT_EQ(leftoverTemporaries(root), std::vector<std::string>{}) << name;
        EXPECT_EQ(brokenFrames(root / "out"), std::vector<std::string>{}) << name;
        EXPECT_FALSE(fs::is_regular_file(root / "out/TEST-RESULTS.txt")) << name;
        EXPECT_NE(readFile(root / "out/index.html"), earlierGallery) << name;
    }
};

TEST_F(SelfTestFiles, FailedBlessLeavesTheListAndNoPass) {
    struct Case {
        const char* name;
        const char* outputDir;
        void (*prepare)();
        int writes;  // before the disk is full; -1 never
        const char* error;  // the whole standard error, as a regular expression
    };
    const Case cases[] = {
        {"output_is_a_device", "/dev/full", [] {}, -1, "FAIL KIBBUS 2: .*/dev/full.*\n"},
        {"disk_full_part_way", "out", [] {}, 300,
         "FAIL KIBBUS 2: Cannot write out/[a-z0-9-]+(\\.fb|@4x\\.png): No space left on device\n"},
        {"results_place_is_a_folder", "out",
         [] {
             fs::remove("out/TEST-RESULTS.txt");
             fs::create_directory("out/TEST-RESULTS.txt");
         },
         -1, "FAIL KIBBUS 2: Cannot write out/TEST-RESULTS\\.txt: Is a directory\n"},
        {"list_place_is_a_folder", "out",
         [] {
             fs::remove("simulator/V2-REFERENCE-SHA256SUMS");
             fs::create_directory("simulator/V2-REFERENCE-SHA256SUMS");
         },
         -1, "FAIL KIBBUS 2: Cannot write simulator/V2-REFERENCE-SHA256SUMS: Is a directory\n"},
        {"list_folder_is_a_file", "out",
         [] {
             fs::remove_all("simulator");
             writeFile("simulator", "a file where the folder belongs");
         },
         -1, "FAIL KIBBUS 2: Cannot write simulator/V2-REFERENCE-SHA256SUMS: Not a directory\n"},
    };
    ASSERT_TRUE(fs::is_character_file("/dev/full"));
    for (const Case& c : cases) {
        fs::remove_all(root / "out");
        fs::remove_all(root / "simulator");
        fs::create_directory(root / "simulator");
        writeFile(referenceList(), oldList);
        if (c.outputDir == std::string("out")) earlierPass(root / "out");
        c.prepare();
        const std::string listBefore = onDisk(referenceList());
        writesLeft = c.writes;
        setFileWriter(c.writes >= 0 ? fillsUp : nullptr);

        const RunOutcome outcome = run(c.outputDir, true);
        setFileWriter(nullptr);
        EXPECT_EQ(outcome.status, 1) << c.name;
        EXPECT_EQ(outcome.out, "") << c.name;
        EXPECT_TRUE(std::regex_match(outcome.err, std::regex(c.error))) << c.name << ": " << outcome.err;
        EXPECT_EQ(onDisk(referenceList()), listBefore) << c.name;
        expectNothingLeftBehind(c.name);
    }
}

// The list a person accepts with a bless is on disk before it replaces the old one; the frames,
// pictures, gallery and results, which every run makes again, are only renamed into place.
TEST_F(SelfTestFiles, OnlyTheBlessedListIsSynced) {
    writeFile(referenceList(), oldList);
    {
        const SyncedFiles synced;
        ASSERT_EQ(run("out", true).status, 0);
        EXPECT_EQ(synced.targets(), std::vector<std::string>{"V2-REFERENCE-SHA256SUMS"});
    }
    const SyncedFiles synced;
    ASSERT_EQ(run("out", false).status, 0);
    EXPECT_EQ(synced.targets(), std::vector<std::string>{});
}

TEST_F(SelfTestFiles, InterruptedBlessRemovesItsTemporariesAndKeepsTheList) {
    writeFile(referenceList(), oldList);
    earlierPass(root / "out");
    const Child child = start("out", true, [] {
        writesLeft = 300;  // in the middle of some fixture's files, the new list pending as well
        setFileWriter(interrupted);
    });
    const RunOutcome outcome = finish(child);

    EXPECT_EQ(outcome.status, 128 + SIGINT);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(readFile(referenceList()), oldList);
    EXPECT_TRUE(fs::exists(root / "out" / (firstFixture + ".fb")));
    expectNothingLeftBehind("interrupted");
}

TEST_F(SelfTestFiles, ReadOnlyOutputFolderIsAWriteFailureWithTheSystemsReason) {
    fs::copy_file(committedList(), referenceList());
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::create_directory(root / "out");
    fs::permissions(root / "out", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Root writes anywhere; the child becomes nobody to meet the folder as a user would.
    const Child child = start("out", false, [] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(77);
    });
    const RunOutcome outcome = finish(child);
    if (outcome.status == 77) GTEST_SKIP() << "cannot become an unprivileged user";

    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "FAIL KIBBUS 2: Cannot write out/" + firstFixture + ".fb: Permission denied\n");
    EXPECT_TRUE(fs::is_empty(root / "out"));
}

// The committed list, changed the way editors, other systems and accidents change it.
TEST_F(SelfTestFiles, ListProblemsAreNamedWithThePath) {
    const std::string committed = readFile(committedList());
    const std::string path = "simulator/V2-REFERENCE-SHA256SUMS";
    const std::string foreign = "V2 pixel reference mismatch: " + firstFixture + " (" + path + " has ";
    const std::string form = " not in the form '<64 lower-case hex digits>  <name>', the first is line 1)";
    struct Case {
        const char* name;
        std::string list;  // the file's bytes; "-" none, "/" a folder
        std::string message;
    };
    std::string upperCase = committed;
    for (size_t i = 0; i < 64; ++i) upperCase[i] = static_cast<char>(std::toupper(upperCase[i]));
    std::string crlf;
    for (const std::string& line : splitLines(committed)) crlf += line + "\r\n";
    std::string trailingSpace;
    for (const std::string& line : splitLines(committed)) trailingSpace += line + " \n";
    const Case cases[] = {
        {"missing", "-", "Reference list not found: " + path},
        {"folder", "/", "Reference list unreadable: " + path + ": Is a directory"},
        {"empty", "", "Reference list empty: " + path},
        {"blank_lines_only", "\n\n\n", "Reference list empty: " + path},
        {"crlf", crlf, foreign + "171 lines" + form},
        {"trailing_space", trailingSpace, foreign + "171 lines" + form},
        {"byte_order_mark", "\xEF\xBB\xBF" + committed, foreign + "1 line" + form},
        {"upper_case_hex", upperCase, foreign + "1 line" + form},
        {"other_sum", std::string(64, '0') + committed.substr(64), "V2 pixel reference mismatch: " + firstFixture},
    };
    for (const Case& c : cases) {
        fs::remove_all(referenceList());
        if (c.list == "/") fs::create_directory(referenceList());
        else if (c.list != "-") writeFile(referenceList(), c.list);
        const std::string listBefore = onDisk(referenceList());
        earlierPass(root / "out");

        const RunOutcome outcome = run("out", false);
        EXPECT_EQ(outcome.status, 1) << c.name;
        EXPECT_EQ(outcome.out, "") << c.name;
        EXPECT_EQ(outcome.err, "FAIL KIBBUS 2: " + c.message + "\n") << c.name;
        EXPECT_EQ(onDisk(referenceList()), listBefore) << c.name;
        expectNothingLeftBehind(c.name);
    }
}

}  // namespace
