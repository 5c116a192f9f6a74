#pragma once

#include "runner/RunCommand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A --run as the command line gives it, with what it printed and its exit status.
struct RunOutcome {
    int status;
    std::string output;
};

inline RunOutcome runCommand(const std::vector<std::string>& arguments) {
    const runner::ParsedRunArguments parsed = runner::parseRunArguments(arguments);
    EXPECT_EQ(parsed.problem, "");
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    const int status = runner::runScenarios(parsed.options, out);
    std::fclose(out);
    RunOutcome outcome{status, std::string(buffer, size)};
    std::free(buffer);
    return outcome;
}

// Writes text to path, making its folders first.
inline void writeMakingFolders(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}
