#include "mesh/LabelPlacement.h"

#include <algorithm>
#include <cstddef>

namespace label_placement {

namespace {

struct Candidates {
    std::vector<Box> boxes;   // the spots free of marks and obstacles inside the area
    std::vector<char> alive;  // [spot]: not yet covered by a placed name
    int left = 0;             // alive spots
    Box reach;                // around every spot, to find the labels that can meet this one
};

Box around(const std::vector<Box>& boxes) {
    if (boxes.empty()) return {};
    double left = boxes.front().left, top = boxes.front().top;
    double right = boxes.front().right(), bottom = boxes.front().bottom();
    for (const Box& box : boxes) {
        left = std::min(left, box.left);
        top = std::min(top, box.top);
        right = std::max(right, box.right());
        bottom = std::max(bottom, box.bottom());
    }
    return {left, top, right - left, bottom - top};
}

bool overlapsAny(const Box& box, const std::vector<Box>& others) {
    return std::any_of(others.begin(), others.end(), [&](const Box& other) { return box.overlaps(other); });
}

}  // namespace

bool Box::overlaps(const Box& other) const {
    return left < other.right() && other.left < right() && top < other.bottom() && other.top < bottom();
}

bool Box::contains(const Box& other) const {
    return other.left >= left && other.right() <= right() && other.top >= top && other.bottom() <= bottom();
}

Box labelBox(const Label& label, Spot spot, double gap) {
    const Box& mark = label.mark;
    const double centreX = mark.left + mark.width / 2;
    const double centreY = mark.top + mark.height / 2;
    const double w = label.width, h = label.height;
    const double below = mark.bottom() + gap, above = mark.top - gap - h;
    switch (spot) {
    case Spot::Below: return {centreX - w / 2, below, w, h};
    case Spot::Right: return {mark.right() + gap, centreY - h / 2, w, h};
    case Spot::Above: return {centreX - w / 2, above, w, h};
    case Spot::Left: return {mark.left - gap - w, centreY - h / 2, w, h};
    case Spot::BelowRight: return {centreX, below, w, h};
    case Spot::BelowLeft: return {centreX - w, below, w, h};
    case Spot::AboveRight: return {centreX, above, w, h};
    case Spot::AboveLeft: return {centreX - w, above, w, h};
    }
    return {};
}

namespace {

// Each label's spots that stay inside the area and clear of every mark and obstacle.
std::vector<Candidates> freeSpots(const std::vector<Label>& labels, const std::vector<Box>& obstacles, const Box& area,
                                  double gap) {
    std::vector<Box> marks;
    for (const Label& label : labels) marks.push_back(label.mark);
    std::vector<Candidates> candidates(labels.size());
    for (size_t i = 0; i < labels.size(); ++i) {
        for (Spot spot : spots) {
            const Box box = labelBox(labels[i], spot, gap);
            if (area.contains(box) && !overlapsAny(box, marks) && !overlapsAny(box, obstacles)) {
                candidates[i].boxes.push_back(box);
            }
        }
        // Hemmed in, a name may lie over the marks of a higher rank (a device's over relays in a crowd).
        if (candidates[i].boxes.empty()) {
            std::vector<Box> kept;
            for (const Label& other : labels) {
                if (other.rank <= labels[i].rank) kept.push_back(other.mark);
            }
            for (Spot spot : spots) {
                const Box box = labelBox(labels[i], spot, gap);
                if (area.contains(box) && !overlapsAny(box, kept) && !overlapsAny(box, obstacles)) {
                    candidates[i].boxes.push_back(box);
                }
            }
        }
        candidates[i].alive.assign(candidates[i].boxes.size(), 1);
        candidates[i].left = int(candidates[i].boxes.size());
        candidates[i].reach = around(candidates[i].boxes);
    }
    return candidates;
}

// The labels whose spots can meet, so that a choice looks at its neighbours, not the whole map.
std::vector<std::vector<size_t>> neighboursOf(const std::vector<Candidates>& candidates) {
    std::vector<std::vector<size_t>> neighbours(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) {
        for (size_t j = i + 1; j < candidates.size(); ++j) {
            if (candidates[i].left > 0 && candidates[j].left > 0 && candidates[i].reach.overlaps(candidates[j].reach)) {
                neighbours[i].push_back(j);
                neighbours[j].push_back(i);
            }
        }
    }
    return neighbours;
}

// The spot of label that leaves out the fewest other names; of those, the earliest, so that a map
// with room writes every name below its node.
size_t leastHarmfulSpot(const std::vector<Candidates>& candidates, const std::vector<size_t>& neighbours,
                        const std::vector<char>& done, size_t label) {
    const Candidates& own = candidates[label];
    size_t best = own.boxes.size();
    int bestLost = 0;
    for (size_t spot = 0; spot < own.boxes.size(); ++spot) {
        if (!own.alive[spot]) continue;
        int lost = 0;
        for (size_t j : neighbours) {
            if (done[j]) continue;
            const Candidates& other = candidates[j];
            int taken = 0;
            for (size_t k = 0; k < other.boxes.size(); ++k) taken += other.alive[k] && own.boxes[spot].overlaps(other.boxes[k]);
            lost += taken > 0 && taken == other.left;
        }
        if (best == own.boxes.size() || lost < bestLost) {
            best = spot;
            bestLost = lost;
        }
    }
    return best;
}

// The neighbours' spots that the chosen box covers are no longer free.
void coverSpots(std::vector<Candidates>& candidates, const std::vector<size_t>& neighbours,
                const std::vector<char>& done, const Box& chosen) {
    for (size_t j : neighbours) {
        if (done[j]) continue;
        Candidates& other = candidates[j];
        for (size_t k = 0; k < other.boxes.size(); ++k) {
            if (other.alive[k] && chosen.overlaps(other.boxes[k])) {
                other.alive[k] = 0;
                --other.left;
            }
        }
    }
}

}  // namespace

std::vector<std::optional<Box>> placeLabels(const std::vector<Label>& labels, const std::vector<Box>& obstacles,
                                            const Box& area, double gap) {
    const size_t count = labels.size();
    std::vector<Candidates> candidates = freeSpots(labels, obstacles, area, gap);
    const std::vector<std::vector<size_t>> neighbours = neighboursOf(candidates);
    std::vector<std::optional<Box>> placed(count);
    std::vector<char> done(count, 0);
    // The label of the lowest rank, and of those the one with the fewest free spots, chooses first.
    const auto before = [&](size_t i, size_t j) {
        return labels[i].rank != labels[j].rank ? labels[i].rank < labels[j].rank : candidates[i].left < candidates[j].left;
    };
    for (size_t round = 0; round < count; ++round) {
        size_t next = count;
        for (size_t i = 0; i < count; ++i) {
            if (!done[i] && (next == count || before(i, next))) next = i;
        }
        done[next] = 1;
        if (candidates[next].left == 0) continue;  // left out: the map names it on hover
        const Box chosen = candidates[next].boxes[leastHarmfulSpot(candidates, neighbours[next], done, next)];
        placed[next] = chosen;
        coverSpots(candidates, neighbours[next], done, chosen);
    }
    return placed;
}

}  // namespace label_placement
