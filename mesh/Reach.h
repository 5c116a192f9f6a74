#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "mesh/Propagation.h"
#include "mesh/RadioSettings.h"
#include "mesh/Shadowing.h"

// Who hears whom, and how strongly: where the nodes stand, each node's radio, the switched-off
// nodes and the link rules. A sender's list of hearers is worked out once and kept until one of
// these changes; a grid of squares as wide as the longest range finds its candidates, so the list
// costs the sender's neighbourhood, not the whole mesh.
namespace mesh {

struct Position {
    double x = 0;  // metres
    double y = 0;
};

enum class LinkMode { Geometry, InRange, OutOfRange };

// What the file says about one pair of nodes, both ways.
struct LinkRule {
    LinkMode mode = LinkMode::Geometry;
    std::optional<uint32_t> lossPpm;  // replaces the mesh's loss rate on this pair
};

struct Hearer {
    uint32_t node;
    CentiDbm power;
};

class Reach {
public:
    Reach(const RadioSettings& radio, std::vector<Position> positions);

    std::size_t size() const { return positions_.size(); }
    // A node's own radio: the mesh's, with its own power and spreading factor where it has them.
    const RadioSettings& radioOf(uint32_t node) const { return radios_[node]; }
    void setRadioOf(uint32_t node, const RadioSettings& radio);
    void setShadowing(Shadowing shadowing);
    Position position(uint32_t node) const { return positions_[node]; }
    void move(uint32_t node, Position to);
    const LinkRule& link(uint32_t a, uint32_t b) const;
    void setLink(uint32_t a, uint32_t b, LinkRule rule);
    void switchNode(uint32_t node, bool on);
    bool isOn(uint32_t node) const { return !off_[node]; }

    // The power a transmission from one node arrives with at another, or nothing when it is not heard.
    std::optional<CentiDbm> heard(uint32_t from, uint32_t to) const;
    // Every node that hears from, in node order, with its power.
    const std::vector<Hearer>& hearers(uint32_t from);

private:
    std::vector<RadioSettings> radios_;
    std::vector<Position> positions_;
    std::vector<char> off_;
    Shadowing shadowing_;
    std::unordered_map<uint64_t, LinkRule> links_;        // by pair, smaller node first
    std::vector<std::vector<uint32_t>> alwaysHeard_;      // [node]: partners with an in-range rule
    std::vector<std::vector<Hearer>> hearers_;            // [sender], valid while built_ == changes_
    std::vector<uint64_t> built_;
    uint64_t changes_ = 1;
    // The grid, rebuilt when something changed: squares of the longest range, their nodes in order.
    double squareMetres_ = 1;
    std::unordered_map<uint64_t, std::vector<uint32_t>> squares_;
    uint64_t squaresBuilt_ = 0;

    void changed() { ++changes_; }
    uint64_t squareOf(Position at) const;
    void buildSquares();
};

}  // namespace mesh
