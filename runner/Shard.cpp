#include "runner/Shard.h"

#include <charconv>
#include <map>

namespace runner {

namespace {

std::optional<uint32_t> number(const std::string& text) {
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// FNV-1a: the same on every machine and standard library, unlike std::hash.
uint64_t stableHash(const std::string& text) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return hash;
}

}  // namespace

ParsedShard parseShard(const std::string& text, const std::string& source) {
    const size_t slash = text.find('/');
    const auto index = slash == std::string::npos ? std::nullopt : number(text.substr(0, slash));
    const auto total = slash == std::string::npos ? std::nullopt : number(text.substr(slash + 1));
    if (!index || !total || *total == 0 || *index == 0 || *index > *total) {
        return {std::nullopt, source + " needs K/N with 1 <= K <= N (shard K of N, counted from 1); got '" + text + "'"};
    }
    return {Shard{*index, *total, source}, {}};
}

ParsedShard shardFromEnvironment(const std::function<const char*(const char*)>& get) {
    struct Pair {
        const char* index;
        const char* total;
        uint32_t first;  // what the index counts from
    };
    for (const Pair pair : {Pair{"CI_NODE_INDEX", "CI_NODE_TOTAL", 1}, Pair{"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", 0}}) {
        const char* index = get(pair.index);
        const char* total = get(pair.total);
        if (!index || !total || !*index || !*total) continue;  // an empty variable counts as unset
        const std::string source = std::string(pair.index) + " and " + pair.total;
        const auto k = number(index);
        const auto n = number(total);
        if (k && n && *k >= pair.first && *k - pair.first < *n) return {Shard{*k + 1 - pair.first, *n, source}, {}};
        return {std::nullopt, std::string(pair.index) + "=" + index + " and " + pair.total + "=" + total +
                                  " name no shard: " + pair.index + " counts from " + std::to_string(pair.first) +
                                  " to " + pair.total + (pair.first == 0 ? " - 1" : "")};
    }
    return {};
}

ParsedShard automaticShard(const std::function<const char*(const char*)>& get) {
    ParsedShard parsed = shardFromEnvironment(get);
    if (!parsed.problem.empty()) return {std::nullopt, "--shard auto: " + parsed.problem};
    if (!parsed.shard)
        return {Shard{1, 1,
                      "--shard auto found neither CI_NODE_INDEX and CI_NODE_TOTAL nor GTEST_SHARD_INDEX and "
                      "GTEST_TOTAL_SHARDS set: every file"},
                {}};
    parsed.shard->source = "--shard auto read " + parsed.shard->source;
    return parsed;
}

namespace {

// Each file's shard by its hash, 0-based. Files with the same path below their folders (a.yaml
// named in two folders) are told apart by their turn on the command line, so that they need not
// fall to the same shard.
std::vector<uint32_t> hashedShards(const std::vector<SuiteFile>& files, uint32_t total) {
    std::map<std::string, size_t> seen;
    std::vector<uint32_t> shards;
    for (const SuiteFile& file : files) {
        const size_t turn = seen[file.fromRoot]++;
        const std::string key = turn == 0 ? file.fromRoot : file.fromRoot + "\n" + std::to_string(turn + 1);
        shards.push_back(static_cast<uint32_t>(stableHash(key) % total));
    }
    return shards;
}

std::vector<SuiteFile> filesOfShard(const std::vector<SuiteFile>& files, const std::vector<uint32_t>& shards,
                                    const Shard& shard) {
    std::vector<SuiteFile> share;
    for (size_t i = 0; i < files.size(); ++i) {
        if (shards[i] == shard.index - 1) share.push_back(files[i]);
    }
    return share;
}

}  // namespace

std::vector<SuiteFile> shareOf(const std::vector<SuiteFile>& files, const Shard& shard) {
    return filesOfShard(files, hashedShards(files, shard.total), shard);
}

std::vector<SuiteFile> shareByTimings(const std::vector<SuiteFile>& files, const Shard& shard,
                                      const std::map<std::string, double>& seconds) {
    std::vector<uint32_t> shards = hashedShards(files, shard.total);
    std::vector<double> load(shard.total, 0);
    std::vector<size_t> known;
    double knownSeconds = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        if (const auto found = seconds.find(files[i].path); found != seconds.end()) {
            known.push_back(i);
            knownSeconds += found->second;
        }
    }
    const double unknownSeconds = known.empty() ? 1 : knownSeconds / static_cast<double>(known.size());
    for (size_t i = 0; i < files.size(); ++i) {
        if (!seconds.contains(files[i].path)) load[shards[i]] += unknownSeconds;
    }
    std::stable_sort(known.begin(), known.end(), [&](size_t a, size_t b) {
        const double sa = seconds.at(files[a].path), sb = seconds.at(files[b].path);
        return sa != sb ? sa > sb : files[a].fromRoot < files[b].fromRoot;
    });
    for (const size_t i : known) {
        shards[i] = static_cast<uint32_t>(std::min_element(load.begin(), load.end()) - load.begin());
        load[shards[i]] += seconds.at(files[i].path);
    }
    return filesOfShard(files, shards, shard);
}

std::string incompleteSplit(const std::vector<std::optional<Shard>>& shards, const std::vector<std::string>& folders,
                            uint32_t expected) {
    const auto named = [](const Shard& shard) {
        return "shard " + std::to_string(shard.index) + " of " + std::to_string(shard.total);
    };
    std::optional<size_t> first;  // the first folder of a shard
    for (size_t i = 0; i < shards.size(); ++i) {
        if (expected != 0 && !shards[i]) return folders[i] + " is not a shard of " + std::to_string(expected) + ": it was played without --shard";
        if (expected != 0 && shards[i]->total != expected)
            return folders[i] + " holds " + named(*shards[i]) + ", not a shard of " + std::to_string(expected);
        if (!shards[i]) continue;
        if (!first) first = i;
        if (shards[i]->total != shards[*first]->total)
            return folders[*first] + " holds " + named(*shards[*first]) + " and " + folders[i] + " " + named(*shards[i]) +
                   ": shards of two different splits";
    }
    if (!first) return "";
    const uint32_t total = shards[*first]->total;
    std::map<uint32_t, size_t> folderOf;  // shard index, folder
    for (size_t i = 0; i < shards.size(); ++i) {
        if (!shards[i]) continue;
        const auto [it, fresh] = folderOf.emplace(shards[i]->index, i);
        if (!fresh) return named(*shards[i]) + " is in two of the folders: " + folders[it->second] + " and " + folders[i];
    }
    std::string missing, held;
    for (uint32_t index = 1; index <= total; ++index) {
        std::string& list = folderOf.contains(index) ? held : missing;
        list += (list.empty() ? "" : ", ") + std::to_string(index);
    }
    if (missing.empty()) return "";
    return (missing.find(',') == std::string::npos ? "shard " + missing + " of " + std::to_string(total) + " is missing"
                                                    : "shards " + missing + " of " + std::to_string(total) + " are missing") +
           " (the folders merged hold " + (held.find(',') == std::string::npos ? "shard " : "shards ") + held + ")";
}

}  // namespace runner
