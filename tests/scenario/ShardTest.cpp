// A CI matrix's share of a suite: which files shard K of N plays, from --shard or a CI system's
// variables, and --list, which names them.
#include "runner/RunCommand.h"
#include "runner/Shard.h"
#include "tests/image/PngTestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using runner::Shard;
using runner::SuiteFile;

TEST(Shard, KOfNCountedFromOneAndEverythingElseRefused) {
    struct Case {
        const char* text;
        uint32_t index, total;  // 0: refused
    };
    const Case cases[] = {{"1/1", 1, 1}, {"3/7", 3, 7}, {"7/7", 7, 7}, {"0/3", 0, 0}, {"4/3", 0, 0}, {"a/b", 0, 0},
                          {"1/0", 0, 0}, {"", 0, 0},    {"1/", 0, 0},   {"/3", 0, 0},   {"-1/3", 0, 0}, {"1/3/4", 0, 0},
                          {"1 /3", 0, 0}};
    for (const Case& c : cases) {
        const runner::ParsedShard parsed = runner::parseShard(c.text, "--shard");
        if (c.index == 0) {
            EXPECT_FALSE(parsed.shard) << c.text;
            EXPECT_EQ(parsed.problem, std::string("--shard needs K/N with 1 <= K <= N (shard K of N, counted from 1); got '") +
                                          c.text + "'");
        } else {
            ASSERT_TRUE(parsed.shard) << c.text;
            EXPECT_EQ(parsed.shard->index, c.index);
            EXPECT_EQ(parsed.shard->total, c.total);
        }
    }
}

TEST(Shard, CiVariablesOfBothKinds) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> variables;
        uint32_t index, total;  // 0: none
        std::string source;     // or the problem
    };
    const Case cases[] = {
        {"none", {}, 0, 0, ""},
        {"GitLab counts from 1", {{"CI_NODE_INDEX", "2"}, {"CI_NODE_TOTAL", "4"}}, 2, 4, "CI_NODE_INDEX and CI_NODE_TOTAL"},
        {"GoogleTest counts from 0", {{"GTEST_SHARD_INDEX", "0"}, {"GTEST_TOTAL_SHARDS", "3"}}, 1, 3,
         "GTEST_SHARD_INDEX and GTEST_TOTAL_SHARDS"},
        {"GitLab's first when both are set",
         {{"CI_NODE_INDEX", "1"}, {"CI_NODE_TOTAL", "2"}, {"GTEST_SHARD_INDEX", "1"}, {"GTEST_TOTAL_SHARDS", "2"}}, 1, 2,
         "CI_NODE_INDEX and CI_NODE_TOTAL"},
        {"half a pair", {{"CI_NODE_INDEX", "1"}}, 0, 0, ""},
        {"empty is unset", {{"CI_NODE_INDEX", ""}, {"CI_NODE_TOTAL", ""}}, 0, 0, ""},
        {"GoogleTest's last index is total - 1", {{"GTEST_SHARD_INDEX", "3"}, {"GTEST_TOTAL_SHARDS", "3"}}, 0, 0,
         "GTEST_SHARD_INDEX=3 and GTEST_TOTAL_SHARDS=3 name no shard: GTEST_SHARD_INDEX counts from 0 to "
         "GTEST_TOTAL_SHARDS - 1"},
        {"GitLab's 0", {{"CI_NODE_INDEX", "0"}, {"CI_NODE_TOTAL", "3"}}, 0, 0,
         "CI_NODE_INDEX=0 and CI_NODE_TOTAL=3 name no shard: CI_NODE_INDEX counts from 1 to CI_NODE_TOTAL"},
        {"not a number", {{"CI_NODE_INDEX", "two"}, {"CI_NODE_TOTAL", "3"}}, 0, 0,
         "CI_NODE_INDEX=two and CI_NODE_TOTAL=3 name no shard: CI_NODE_INDEX counts from 1 to CI_NODE_TOTAL"},
    };
    for (const Case& c : cases) {
        const runner::ParsedShard parsed = runner::shardFromEnvironment([&](const char* name) -> const char* {
            const auto found = c.variables.find(name);
            return found == c.variables.end() ? nullptr : found->second.c_str();
        });
        if (c.index == 0) {
            EXPECT_FALSE(parsed.shard) << c.what;
            EXPECT_EQ(parsed.problem, c.source) << c.what;
        } else {
            ASSERT_TRUE(parsed.shard) << c.what;
            EXPECT_EQ(parsed.shard->index, c.index) << c.what;
            EXPECT_EQ(parsed.shard->total, c.total) << c.what;
            EXPECT_EQ(parsed.shard->source, c.source) << c.what;
        }
    }
}

// Twenty files over one to seven shards: each file in exactly one shard, the shards within one
// file of each other, and the same share for a clone in another folder.
TEST(Shard, EveryFileInExactlyOneShardOfEvenSize) {
    const auto suite = [](const std::string& folder) {
        std::vector<SuiteFile> files;
        for (int i = 0; i < 20; ++i) {
            const std::string name = "scenario-" + std::to_string(i) + ".yaml";
            files.push_back({folder + "/" + name, name});
        }
        return files;
    };
    for (uint32_t total = 1; total <= 7; ++total) {
        std::multiset<std::string> seen;
        size_t smallest = SIZE_MAX, largest = 0;
        for (uint32_t index = 1; index <= total; ++index) {
            const std::vector<SuiteFile> share = runner::shareOf(suite("/work/suite"), Shard{index, total, "--shard"});
            const std::vector<SuiteFile> elsewhere = runner::shareOf(suite("/tmp/clone/suite"), Shard{index, total, "--shard"});
            ASSERT_EQ(share.size(), elsewhere.size());
            for (size_t i = 0; i < share.size(); ++i) EXPECT_EQ(share[i].fromRoot, elsewhere[i].fromRoot);
            for (const SuiteFile& file : share) seen.insert(file.fromRoot);
            smallest = std::min(smallest, share.size());
            largest = std::max(largest, share.size());
        }
        EXPECT_EQ(seen.size(), 20u) << total << " shards";
        for (const SuiteFile& file : suite("x")) EXPECT_EQ(seen.count(file.fromRoot), 1u) << file.fromRoot;
        EXPECT_LE(largest - smallest, 1u) << total << " shards";
    }
}

std::string listed(runner::RunOptions options) {
    options.list = true;
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    EXPECT_EQ(runner::runScenarios(options, out), 0);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

// --list names the files of the shard, one a line, and plays none: no output folder appears.
TEST(Shard, ListNamesTheFilesOfTheShard) {
    TempDir dir;
    for (const char* name : {"a.yaml", "b.yaml", "c.yaml"}) std::ofstream(dir.file(name)) << "version: 1\nsteps: [home]\n";
    runner::RunOptions options;
    options.paths = {dir.path};
    options.outputFolder = dir.file("out");
    EXPECT_EQ(listed(options), dir.file("a.yaml") + "\n" + dir.file("b.yaml") + "\n" + dir.file("c.yaml") + "\n");
    std::string shards;
    for (uint32_t index = 1; index <= 3; ++index) {
        options.shard = Shard{index, 3, "--shard"};
        shards += listed(options);
    }
    EXPECT_EQ(std::count(shards.begin(), shards.end(), '\n'), 3);
    options.shard = Shard{4, 4, "--shard"};
    EXPECT_EQ(listed(options), "");
    EXPECT_FALSE(std::filesystem::exists(dir.file("out")));
}

}  // namespace
