#pragma once

#include <optional>
#include <vector>

// Where a mesh map, the window's and the page's, writes each node's name: in one of eight spots
// around the node's mark, so that no name covers a mark, another name or something else drawn on
// the map, and none leaves the map. Plain geometry, so that it can be checked over many layouts
// without a window and shared with the page.
namespace label_placement {

// A rectangle in pixels, y downward.
struct Box {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    double right() const { return left + width; }
    double bottom() const { return top + height; }
    // Boxes that only touch do not overlap.
    bool overlaps(const Box& other) const;
    bool contains(const Box& other) const;
    bool operator==(const Box&) const = default;
};

// One node: the box its mark covers, the size of its name, and its rank: a lower rank chooses its
// spot first (on a crowded map the devices' names, then the focused node's neighbours').
struct Label {
    Box mark;
    double width = 0;
    double height = 0;
    int rank = 0;
    bool operator==(const Label&) const = default;
};

// The spots around a mark, in the order they are preferred: below first, as a name reads under its symbol.
enum class Spot { Below, Right, Above, Left, BelowRight, BelowLeft, AboveRight, AboveLeft };
inline constexpr Spot spots[] = {Spot::Below,      Spot::Right,     Spot::Above,      Spot::Left,
                                 Spot::BelowRight, Spot::BelowLeft, Spot::AboveRight, Spot::AboveLeft};

// The box of a label of this size at one spot around its mark, gap pixels away from it.
Box labelBox(const Label& label, Spot spot, double gap);

// A box for every label, or nothing for one that finds no free spot. No placed box overlaps any
// obstacle or another placed box, each lies inside area, and none overlaps a mark, unless no spot
// of the label is clear of marks: then it may cover marks of a higher rank only. The labels of the lowest rank
// go first, among them those with the fewest free spots, and each takes the first spot that leaves
// out no other label, if it can.
std::vector<std::optional<Box>> placeLabels(const std::vector<Label>& labels, const std::vector<Box>& obstacles,
                                            const Box& area, double gap);

}  // namespace label_placement
