#pragma once

#include "selftest/SelfTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

    fs::path referenceList() const { return root / "simulator/V2-REFERENCE-SHA256SUMS"; }

    fs::path root;
    fs::path previousDirectory;
};

inline const std::string passLine =
    "PASS: 171 Kibbus 2.0 screenshot/pixel fixtures; lock, Quick TX, RX, GPS; hardware UNTESTED\n";
