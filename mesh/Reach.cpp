#include "mesh/Reach.h"

#include <algorithm>
#include <cmath>

namespace mesh {

namespace {

uint64_t pairKey(uint32_t a, uint32_t b) { return a < b ? uint64_t{a} << 32 | b : uint64_t{b} << 32 | a; }

const LinkRule geometry{};

}  // namespace

Reach::Reach(const RadioSettings& radio, std::vector<Position> positions)
    : radios_(positions.size(), radio),
      positions_(std::move(positions)),
      off_(positions_.size(), 0),
      alwaysHeard_(positions_.size()),
      hearers_(positions_.size()),
      built_(positions_.size(), 0) {}

void Reach::setRadioOf(uint32_t node, const RadioSettings& radio) {
    radios_[node] = radio;
    changed();
}

void Reach::setShadowing(Shadowing shadowing) {
    shadowing_ = shadowing;
    changed();
}

void Reach::move(uint32_t node, Position to) {
    positions_[node] = to;
    changed();
}

const LinkRule& Reach::link(uint32_t a, uint32_t b) const {
    const auto found = links_.find(pairKey(a, b));
    return found == links_.end() ? geometry : found->second;
}

void Reach::setLink(uint32_t a, uint32_t b, LinkRule rule) {
    links_[pairKey(a, b)] = rule;
    for (const auto& [one, other] : {std::pair{a, b}, std::pair{b, a}}) {
        std::vector<uint32_t>& partners = alwaysHeard_[one];
        const auto at = std::find(partners.begin(), partners.end(), other);
        if (rule.mode == LinkMode::InRange && at == partners.end()) partners.push_back(other);
        if (rule.mode != LinkMode::InRange && at != partners.end()) partners.erase(at);
    }
    changed();
}

void Reach::switchNode(uint32_t node, bool on) {
    off_[node] = !on;
    changed();
}

std::optional<CentiDbm> Reach::heard(uint32_t from, uint32_t to) const {
    const LinkRule& rule = link(from, to);
    if (from == to || rule.mode == LinkMode::OutOfRange || off_[from] || off_[to]) return std::nullopt;
    // Another spreading factor is another channel to the modem: neither heard nor interfering.
    if (radios_[from].spreadingFactor != radios_[to].spreadingFactor) return std::nullopt;
    const double metres = std::hypot(positions_[from].x - positions_[to].x, positions_[from].y - positions_[to].y);
    const CentiDbm power = receivedPower(radios_[from], metres) + shadowing_.offset(from, to);
    const CentiDbm floor = sensitivity(radios_[to]);
    if (rule.mode == LinkMode::InRange) return power < floor ? floor : power;
    if (power < floor) return std::nullopt;
    return power;
}

const std::vector<Hearer>& Reach::hearers(uint32_t from) {
    std::vector<Hearer>& list = hearers_[from];
    if (built_[from] == changes_) return list;
    if (squaresBuilt_ != changes_) buildSquares();
    std::vector<uint32_t> candidates = alwaysHeard_[from];
    const uint64_t home = squareOf(positions_[from]);
    const auto column = static_cast<int32_t>(home >> 32);
    const auto row = static_cast<int32_t>(home & 0xFFFFFFFF);
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            const auto found = squares_.find(uint64_t{static_cast<uint32_t>(column + dx)} << 32 |
                                             static_cast<uint32_t>(row + dy));
            if (found != squares_.end()) candidates.insert(candidates.end(), found->second.begin(), found->second.end());
        }
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    list.clear();
    for (uint32_t to : candidates) {
        if (const auto power = heard(from, to)) list.push_back({to, *power});
    }
    built_[from] = changes_;
    return list;
}

uint64_t Reach::squareOf(Position at) const {
    const auto column = static_cast<int32_t>(std::floor(at.x / squareMetres_));
    const auto row = static_cast<int32_t>(std::floor(at.y / squareMetres_));
    return uint64_t{static_cast<uint32_t>(column)} << 32 | static_cast<uint32_t>(row);
}

// Squares as wide as the farthest any node reaches (the strongest sender, the most sensitive
// receiver), with a margin over the rounding of powers: whoever hears a node stands in its square
// or one of the eight around it.
void Reach::buildSquares() {
    int strongest = radios_.front().powerDbm;
    CentiDbm keenest = sensitivity(radios_.front());
    for (const RadioSettings& radio : radios_) {
        strongest = std::max(strongest, radio.powerDbm);
        keenest = std::min(keenest, sensitivity(radio));
    }
    RadioSettings loudest = radios_.front();
    loudest.powerDbm = strongest;
    squareMetres_ = rangeMetres(loudest, keenest - shadowing_.largest()) * 1.01 + 1.0;
    squares_.clear();
    for (uint32_t node = 0; node < positions_.size(); ++node) squares_[squareOf(positions_[node])].push_back(node);
    squaresBuilt_ = changes_;
}

}  // namespace mesh
