#include "runner/Shard.h"

#include <algorithm>
#include <charconv>
#include <numeric>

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

std::vector<SuiteFile> shareOf(const std::vector<SuiteFile>& files, const Shard& shard) {
    std::vector<size_t> order(files.size());
    std::iota(order.begin(), order.end(), 0);
    // Ties of hash and path (the same name below two roots) keep the command line's order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const uint64_t ha = stableHash(files[a].fromRoot);
        const uint64_t hb = stableHash(files[b].fromRoot);
        return ha != hb ? ha < hb : files[a].fromRoot < files[b].fromRoot;
    });
    std::vector<bool> mine(files.size(), false);
    for (size_t position = shard.index - 1; position < order.size(); position += shard.total) mine[order[position]] = true;
    std::vector<SuiteFile> share;
    for (size_t i = 0; i < files.size(); ++i) {
        if (mine[i]) share.push_back(files[i]);
    }
    return share;
}

}  // namespace runner
