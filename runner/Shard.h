#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A CI matrix's share of a suite: shard K of N (1-based) plays every N-th scenario file of a fixed
// order, so each file falls to exactly one shard and the shards differ by at most one file. The
// order is a stable hash of each file's path below the folder or file the command line names, so
// every machine, and a clone in any folder, gives every shard the same files.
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

struct SuiteFile {
    std::string path;      // as the run opens it
    std::string fromRoot;  // below the folder or file the command line named
};

// The files of this shard, in the order given.
std::vector<SuiteFile> shareOf(const std::vector<SuiteFile>& files, const Shard& shard);

}  // namespace runner
