// A CI matrix's share of a suite: which files shard K of N plays, from --shard or a CI system's
// variables, and --list, which names them.
#include "runner/RunCommand.h"
#include "runner/Shard.h"
#include "tests/image/PngTestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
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

// Twenty files over one to seven shards: each file in exactly one shard, the same share for a clone
// in another folder, and a file added or removed moves no other file.
TEST(Shard, EachFileInOneShardByItsPathAlone) {
    const auto suite = [](const std::string& folder, int count) {
        std::vector<SuiteFile> files;
        for (int i = 0; i < count; ++i) {
            const std::string name = "group-" + std::to_string(i % 3) + "/scenario-" + std::to_string(i) + ".yaml";
            files.push_back({folder + "/" + name, name});
        }
        return files;
    };
    const auto shardOf = [](const std::vector<SuiteFile>& files, uint32_t total) {
        std::map<std::string, uint32_t> shard;
        for (uint32_t index = 1; index <= total; ++index) {
            for (const SuiteFile& file : runner::shareOf(files, Shard{index, total, "--shard"})) {
                EXPECT_TRUE(shard.emplace(file.fromRoot, index).second) << file.fromRoot << " in two shards";
            }
        }
        return shard;
    };
    for (uint32_t total = 1; total <= 7; ++total) {
        const std::map<std::string, uint32_t> here = shardOf(suite("/work/suite", 20), total);
        EXPECT_EQ(here.size(), 20u) << total << " shards";
        EXPECT_EQ(shardOf(suite("/tmp/clone/suite", 20), total), here) << total << " shards";
        std::map<std::string, uint32_t> grown = shardOf(suite("/work/suite", 21), total);
        grown.erase("group-2/scenario-20.yaml");
        EXPECT_EQ(grown, here) << "a file added moved others, " << total << " shards";
    }
}

// Files of the same name below two folders (a.yaml in each) are keyed apart by their turn.
TEST(Shard, SameNameInTwoFoldersKeyedByTurn) {
    const std::vector<SuiteFile> files = {{"x/a.yaml", "a.yaml"}, {"y/a.yaml", "a.yaml"}};
    size_t played = 0;
    for (uint32_t index = 1; index <= 2; ++index) played += runner::shareOf(files, Shard{index, 2, "--shard"}).size();
    EXPECT_EQ(played, 2u);
    const std::vector<SuiteFile> renamed = {{"x/a.yaml", "a.yaml"}, {"y/b.yaml", "a.yaml\n2"}};
    for (uint32_t index = 1; index <= 5; ++index) {
        EXPECT_EQ(runner::shareOf(files, Shard{index, 5, "--shard"}).size(),
                  runner::shareOf(renamed, Shard{index, 5, "--shard"}).size());
    }
}

// --timings: three long files and twenty short ones over three shards. The hash alone may put the
// long ones together; by the times, each shard gets one long file and the shards end within one
// short file's time of each other. A file the timings do not know keeps its hash's shard.
TEST(Shard, TimingsBalanceAFewLongFiles) {
    std::vector<SuiteFile> files;
    std::map<std::string, double> seconds;
    for (int i = 0; i < 23; ++i) {
        const std::string name = "scenario-" + std::to_string(i) + ".yaml";
        files.push_back({"suite/" + name, name});
        seconds[files.back().path] = i < 3 ? 8.0 - i : 0.1;
    }
    files.push_back({"suite/new.yaml", "new.yaml"});
    std::vector<double> load;
    std::set<std::string> seen;
    for (uint32_t index = 1; index <= 3; ++index) {
        const Shard shard{index, 3, "--shard"};
        double total = 0;
        int longOnes = 0;
        for (const SuiteFile& file : runner::shareByTimings(files, shard, seconds)) {
            EXPECT_TRUE(seen.insert(file.path).second) << file.path << " in two shards";
            total += seconds.contains(file.path) ? seconds.at(file.path) : 0;
            longOnes += seconds.contains(file.path) && seconds.at(file.path) > 1 ? 1 : 0;
        }
        EXPECT_EQ(longOnes, 1) << "shard " << index;
        load.push_back(total);
        const auto hashed = runner::shareOf(files, shard);
        const bool newHere = std::any_of(hashed.begin(), hashed.end(), [](const SuiteFile& f) { return f.fromRoot == "new.yaml"; });
        const auto timed = runner::shareByTimings(files, shard, seconds);
        EXPECT_EQ(newHere, std::any_of(timed.begin(), timed.end(), [](const SuiteFile& f) { return f.fromRoot == "new.yaml"; }));
    }
    EXPECT_EQ(seen.size(), files.size());
    // The unknown file counts with the mean time (about 1 s), so its shard may hold that much less.
    EXPECT_LE(*std::max_element(load.begin(), load.end()) - *std::min_element(load.begin(), load.end()), 1.2);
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
    for (const uint32_t total : {3u, 5u}) {
        std::string shards;
        for (uint32_t index = 1; index <= total; ++index) {
            options.shard = Shard{index, total, "--shard"};
            shards += listed(options);
        }
        EXPECT_EQ(std::count(shards.begin(), shards.end(), '\n'), 3) << total;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("out")));
}

// A file is played once however it is named, and its shard is that of its path below the outermost
// folder named: the order of the folders and a file named beside its folder change nothing.
TEST(Shard, AFileNamedTwiceIsPlayedOnceAndSplitAlike) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("suite/mesh"));
    std::filesystem::create_directories(dir.file("suite/.hidden"));
    for (const char* name : {"suite/a.yaml", "suite/b.yaml", "suite/mesh/m1.yaml", "suite/mesh/m2.yaml", "suite/mesh/m3.yaml",
                             "suite/.hidden/copy.yaml"})
        std::ofstream(dir.file(name)) << "version: 1\nsteps: [home]\n";
    const std::string suite = dir.file("suite"), mesh = dir.file("suite/mesh");
    runner::RunOptions options;
    options.outputFolder = dir.file("out");
    const auto lines = [](const std::string& text) {
        std::multiset<std::string> set;
        for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) set.insert(text.substr(at, end - at));
        return set;
    };
    struct Case {
        const char* what;
        std::vector<std::string> paths;
    };
    const Case cases[] = {{"the file twice", {suite + "/a.yaml", suite + "/a.yaml", suite}},
                          {"the inner folder first", {mesh, suite}},
                          {"the outer folder first", {suite, mesh}}};
    for (const uint32_t total : {1u, 2u, 3u}) {
        std::vector<std::multiset<std::string>> expected;
        for (uint32_t index = 1; index <= total; ++index) {
            options.paths = {suite};
            options.shard = Shard{index, total, "--shard"};
            expected.push_back(lines(listed(options)));
        }
        size_t all = 0;
        for (const auto& share : expected) all += share.size();
        EXPECT_EQ(all, 5u) << "subfolders searched, hidden ones not";
        for (const Case& c : cases) {
            options.paths = c.paths;
            for (uint32_t index = 1; index <= total; ++index) {
                options.shard = Shard{index, total, "--shard"};
                EXPECT_EQ(lines(listed(options)), expected[index - 1]) << c.what << ", shard " << index << "/" << total;
            }
        }
    }
}

}  // namespace
