#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mesh/Air.h"
#include "mesh/MeshSetup.h"

// The words a mesh file has for node kinds and link modes: one row each, read by the file reader,
// written back by the recorder and shown by the page.
namespace scenario {

struct NodeKindWord {
    mesh::NodeKind kind;
    const char* word;
};
inline constexpr NodeKindWord nodeKindWords[] = {
    {mesh::NodeKind::Device, "device"}, {mesh::NodeKind::Relay, "relay"}, {mesh::NodeKind::Bot, "bot"}};

struct LinkModeWord {
    mesh::LinkMode mode;
    const char* word;
};
inline constexpr LinkModeWord linkModeWords[] = {
    {mesh::LinkMode::Geometry, "geometry"}, {mesh::LinkMode::InRange, "in-range"}, {mesh::LinkMode::OutOfRange, "out-of-range"}};

struct InterferenceWord {
    mesh::InterferenceRule rule;
    const char* word;
};
inline constexpr InterferenceWord interferenceWords[] = {
    {mesh::InterferenceRule::Pairwise, "pairwise"}, {mesh::InterferenceRule::Sum, "sum"}};

struct DetectionWord {
    mesh::ChannelDetection detection;
    const char* word;
};
inline constexpr DetectionWord detectionWords[] = {
    {mesh::ChannelDetection::Ideal, "ideal"}, {mesh::ChannelDetection::Cad, "cad"}};

struct RegionWord {
    mesh::Region region;
    const char* word;
};
inline constexpr RegionWord regionWords[] = {{mesh::Region::None, "none"}, {mesh::Region::Eu868, "eu868"}};

struct DutyCycleWord {
    mesh::DutyCycleMode mode;
    const char* word;
};
inline constexpr DutyCycleWord dutyCycleWords[] = {
    {mesh::DutyCycleMode::Off, "off"}, {mesh::DutyCycleMode::Warn, "warn"}, {mesh::DutyCycleMode::Enforce, "enforce"}};

struct FloodingWord {
    mesh::Flooding flooding;
    const char* word;
};
inline constexpr FloodingWord floodingWords[] = {{mesh::Flooding::Naive, "naive"}, {mesh::Flooding::Managed, "managed"}};

struct TrafficWord {
    mesh::TrafficPattern pattern;
    const char* word;
};
inline constexpr TrafficWord trafficWords[] = {
    {mesh::TrafficPattern::Periodic, "periodic"}, {mesh::TrafficPattern::Poisson, "poisson"}};

template <typename Row, std::size_t count>
std::vector<std::string> wordsOf(const Row (&rows)[count]) {
    std::vector<std::string> words;
    for (const Row& row : rows) words.emplace_back(row.word);
    return words;
}

constexpr const char* wordOf(mesh::NodeKind kind) {
    for (const NodeKindWord& row : nodeKindWords) {
        if (row.kind == kind) return row.word;
    }
    return "device";
}

constexpr const char* wordOf(mesh::LinkMode mode) {
    for (const LinkModeWord& row : linkModeWords) {
        if (row.mode == mode) return row.word;
    }
    return "geometry";
}

constexpr const char* wordOf(mesh::InterferenceRule rule) {
    for (const InterferenceWord& row : interferenceWords) {
        if (row.rule == rule) return row.word;
    }
    return "pairwise";
}

constexpr const char* wordOf(mesh::TrafficPattern pattern) {
    for (const TrafficWord& row : trafficWords) {
        if (row.pattern == pattern) return row.word;
    }
    return "periodic";
}

constexpr const char* wordOf(mesh::ChannelDetection detection) {
    for (const DetectionWord& row : detectionWords) {
        if (row.detection == detection) return row.word;
    }
    return "ideal";
}

constexpr const char* wordOf(mesh::Region region) {
    for (const RegionWord& row : regionWords) {
        if (row.region == region) return row.word;
    }
    return "none";
}

constexpr const char* wordOf(mesh::DutyCycleMode mode) {
    for (const DutyCycleWord& row : dutyCycleWords) {
        if (row.mode == mode) return row.word;
    }
    return "off";
}

constexpr const char* wordOf(mesh::Flooding flooding) {
    for (const FloodingWord& row : floodingWords) {
        if (row.flooding == flooding) return row.word;
    }
    return "naive";
}

// The row whose word is this one, of any of the tables above.
template <typename Row, std::size_t count>
const Row* rowNamed(const Row (&rows)[count], std::string_view word) {
    for (const Row& row : rows) {
        if (word == row.word) return &row;
    }
    return nullptr;
}

inline std::optional<mesh::NodeKind> nodeKindNamed(std::string_view word) {
    for (const NodeKindWord& row : nodeKindWords) {
        if (word == row.word) return row.kind;
    }
    return std::nullopt;
}

inline std::optional<mesh::LinkMode> linkModeNamed(std::string_view word) {
    for (const LinkModeWord& row : linkModeWords) {
        if (word == row.word) return row.mode;
    }
    return std::nullopt;
}

}  // namespace scenario
