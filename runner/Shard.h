#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A CI matrix's share of a suite: shard K of N (1-based). A file falls to the shard given by a
// stable hash of its path below the folder the command line names (for a file named itself: its
// name) modulo N, so the share of a file depends on that path and N alone: every machine and a
// clone in any folder split alike, and adding or removing a file moves no other file. The shards'
// sizes are even only on average; --timings balances them by time instead.
namespace runner {

struct Shard {
    uint32_t index = 1;  // 1 to total
    uint32_t total = 1;
    std::string source;  // where it came from, for the run's first line: "--shard", "CI_NODE_INDEX and CI_NODE_TOTAL", ...
};

struct ParsedShard {
    std::optional<Shard> shard;
    std::string problem;  // a usage error, empty when fine
};

// "K/N" with 1 <= K <= N.
ParsedShard parseShard(const std::string& text, const std::string& source);

// GitLab's CI_NODE_INDEX and CI_NODE_TOTAL (1-based), else GoogleTest's GTEST_SHARD_INDEX and
// GTEST_TOTAL_SHARDS (0-based); nothing when neither pair is set. get reads a variable (null: unset).
ParsedShard shardFromEnvironment(const std::function<const char*(const char*)>& get);

// --shard auto: the CI variables' shard, its source naming them ("--shard auto read CI_NODE_INDEX
// and CI_NODE_TOTAL"), or shard 1 of 1 saying that none is set. No variable is read without it.
ParsedShard automaticShard(const std::function<const char*(const char*)>& get);

struct SuiteFile {
    std::string path;      // as the run opens it
    std::string fromRoot;  // below the folder or file the command line named
};

// The files of this shard, in the order given. Files of the same fromRoot are told apart by their
// turn among them: the second is keyed "fromRoot\n2", and so on.
std::vector<SuiteFile> shareOf(const std::vector<SuiteFile>& files, const Shard& shard);

// Shard K of N by the seconds each file took in an earlier run (seconds, by SuiteFile::path):
// the files it knows, longest first (ties by fromRoot), each go to the shard with the least time so
// far (ties: the lowest); a file it does not know falls to its hash's shard, as without timings,
// and counts there with the mean known time. The same timings give every shard the same split.
std::vector<SuiteFile> shareByTimings(const std::vector<SuiteFile>& files, const Shard& shard,
                                      const std::map<std::string, double>& seconds);

// Why the output folders of shard runs (shards[i] of folders[i], none for a run without --shard)
// are not one whole split: two splits of different N, a shard in two folders, a missing shard, or
// with expected (0: any) a folder that is not a shard of expected. "" when they are whole or none
// is a shard's.
std::string incompleteSplit(const std::vector<std::optional<Shard>>& shards, const std::vector<std::string>& folders,
                            uint32_t expected);

}  // namespace runner
