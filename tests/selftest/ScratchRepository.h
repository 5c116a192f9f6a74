#pragma once

#include "selftest/SelfTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The lines of a text, each without its line feed.
inline std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

struct RunOutcome {
    int status;
    std::string out;
    std::string err;
};

// A temporary working directory with an empty simulator/ folder, so that the runner reads and
// blesses its own reference list there (given by its relative path) and never the committed one.
class ScratchRepository : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "varnel-selftest-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "simulator");
        previousDirectory = fs::current_path();
        fs::current_path(root);
    }
    void TearDown() override {
        fs::current_path(previousDirectory);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    RunOutcome run(const std::string& outputDir, bool bless) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int status = selftest::runTests(outputDir, bless, "simulator/V2-REFERENCE-SHA256SUMS");
        std::fflush(stdout);
        return {status, ::testing::internal::GetCapturedStdout(), ::testing::internal::GetCapturedStderr()};
    }

    // The same run in a child process, which may drop privileges or be interrupted (inChild runs
    // first there). Start several before finishing any to run them at the same time.
    struct Child {
        pid_t pid;
        fs::path out;
        fs::path err;
    };
    Child start(const std::string& outputDir, bool bless, void (*inChild)() = nullptr) {
        static int children = 0;
        const std::string tag = std::to_string(++children);
        Child child{-1, root / ("child-" + tag + ".out"), root / ("child-" + tag + ".err")};
        std::fflush(nullptr);
        child.pid = fork();
        if (child.pid == 0) {
            dup2(open(child.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666), STDOUT_FILENO);
            dup2(open(child.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666), STDERR_FILENO);
            if (inChild) inChild();
            const int status = selftest::runTests(outputDir, bless, "simulator/V2-REFERENCE-SHA256SUMS");
            std::fflush(nullptr);
            _exit(status);
        }
        return child;
    }
    // The exit status, or 128 + the signal that ended the child.
    RunOutcome finish(const Child& child) {
        int status = 0;
        waitpid(child.pid, &status, 0);
        const int code = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
        RunOutcome outcome{code, readFile(child.out), readFile(child.err)};
        fs::remove(child.out);
        fs::remove(child.err);
        return outcome;
    }

    fs::path referenceList() const { return root / "simulator/V2-REFERENCE-SHA256SUMS"; }
    // The committed list; the tests run from the repository root.
    fs::path committedList() const { return previousDirectory / "simulator/V2-REFERENCE-SHA256SUMS"; }

    fs::path root;
    fs::path previousDirectory;
};

inline const std::string passLine =
    "PASS: 171 Kibbus 2.0 screenshot/pixel fixtures; lock, Quick TX, RX, GPS; hardware UNTESTED\n";
