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

// The words of the channel's settings: one table of (value, word) each.
template <typename Value>
struct ChoiceWord {
    Value value;
    const char* word;
};
inline constexpr ChoiceWord<mesh::InterferenceRule> interferenceWords[] = {
    {mesh::InterferenceRule::Pairwise, "pairwise"}, {mesh::InterferenceRule::Sum, "sum"}};
inline constexpr ChoiceWord<mesh::ChannelDetection> detectionWords[] = {
    {mesh::ChannelDetection::Ideal, "ideal"}, {mesh::ChannelDetection::Cad, "cad"}};
inline constexpr ChoiceWord<mesh::TrafficPattern> trafficWords[] = {
    {mesh::TrafficPattern::Periodic, "periodic"}, {mesh::TrafficPattern::Poisson, "poisson"}};
inline constexpr ChoiceWord<mesh::Region> regionWords[] = {{mesh::Region::None, "none"}, {mesh::Region::Eu868, "eu868"}};
inline constexpr ChoiceWord<mesh::DutyCycleMode> dutyCycleWords[] = {
    {mesh::DutyCycleMode::Off, "off"}, {mesh::DutyCycleMode::Warn, "warn"}, {mesh::DutyCycleMode::Enforce, "enforce"}};
inline constexpr ChoiceWord<mesh::Flooding> floodingWords[] = {
    {mesh::Flooding::Naive, "naive"}, {mesh::Flooding::Managed, "managed"}};

template <typename Value, std::size_t count>
constexpr const char* wordIn(const ChoiceWord<Value> (&rows)[count], Value value) {
    for (const ChoiceWord<Value>& row : rows) {
        if (row.value == value) return row.word;
    }
    return rows[0].word;
}

template <typename Value, std::size_t count>
std::optional<Value> valueNamed(const ChoiceWord<Value> (&rows)[count], std::string_view word) {
    for (const ChoiceWord<Value>& row : rows) {
        if (word == row.word) return row.value;
    }
    return std::nullopt;
}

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
