#include "mesh/Air.h"

#include <cmath>

#include "mesh/Airtime.h"

namespace mesh {

namespace {

bool overlap(const Transmission& a, const Transmission& b) {
    return a.startMicros < b.endMicros && b.startMicros < a.endMicros;
}

}  // namespace

const char* outcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Received: return "received";
    case Outcome::Collision: return "collision";
    case Outcome::HalfDuplex: return "half-duplex";
    case Outcome::Lost: return "lost";
    }
    return "?";
}

const char* dropReasonName(DropReason reason) {
    switch (reason) {
    case DropReason::InFlight: return "packets in flight";
    case DropReason::RadioOff: return "radio off";
    }
    return "?";
}

Air::Air(const RadioSettings& radio, std::vector<Position> positions, uint32_t lossPpm, uint64_t seed)
    : radio_(radio),
      radios_(positions.size(), radio),
      positions_(std::move(positions)),
      links_(positions_.size(), std::vector<LinkRule>(positions_.size())),
      off_(positions_.size(), 0),
      lossPpm_(lossPpm),
      random_(seed) {}

void Air::setLink(uint32_t a, uint32_t b, LinkRule rule) {
    links_[a][b] = rule;
    links_[b][a] = rule;
}

std::optional<CentiDbm> Air::heard(uint32_t from, uint32_t to) const {
    const LinkRule& rule = links_[from][to];
    if (from == to || rule.mode == LinkMode::OutOfRange || off_[from] || off_[to]) return std::nullopt;
    // Another spreading factor is another channel to the modem: neither heard nor interfering.
    if (radios_[from].spreadingFactor != radios_[to].spreadingFactor) return std::nullopt;
    const double metres = std::hypot(positions_[from].x - positions_[to].x, positions_[from].y - positions_[to].y);
    const CentiDbm power = receivedPower(radios_[from], metres);
    const CentiDbm floor = sensitivity(radios_[to]);
    if (rule.mode == LinkMode::InRange) return power < floor ? floor : power;
    if (power < floor) return std::nullopt;
    return power;
}

std::optional<uint64_t> Air::busyUntil(uint32_t node, uint64_t atMicros) const {
    std::optional<uint64_t> until;
    for (size_t i = log_.transmissions.size(); i-- > 0;) {
        const Transmission& other = log_.transmissions[i];
        if (other.startMicros + longestMicros_ < atMicros) break;
        // One that begins at the very same moment is not detected yet: both send, and may collide.
        if (other.startMicros >= atMicros || other.endMicros <= atMicros || !heard(other.node, node)) continue;
        if (!until || other.endMicros > *until) until = other.endMicros;
    }
    return until;
}

uint32_t Air::transmit(uint32_t node, const Packet& packet, uint64_t startMicros) {
    const uint64_t airtime = airtimeMicros(radios_[node], packet.payloadBytes());
    if (airtime > longestMicros_) longestMicros_ = airtime;
    log_.transmissions.push_back({node, packet, startMicros, startMicros + airtime});
    return static_cast<uint32_t>(log_.transmissions.size() - 1);
}

Outcome Air::outcomeAt(uint32_t transmission, uint32_t receiver, CentiDbm power) {
    const Transmission& wanted = log_.transmissions[transmission];
    // Transmissions start in time order, so those that can overlap are the last few before it and
    // every later one already on the air.
    bool collided = false;
    for (size_t i = log_.transmissions.size(); i-- > 0;) {
        const Transmission& other = log_.transmissions[i];
        if (other.startMicros + longestMicros_ < wanted.startMicros) break;
        if (i == transmission || !overlap(wanted, other)) continue;
        if (other.node == receiver) return Outcome::HalfDuplex;
        const auto otherPower = heard(other.node, receiver);
        collided = collided || (otherPower && power - *otherPower < captureMargin);
    }
    if (collided) return Outcome::Collision;
    const LinkRule& rule = links_[wanted.node][receiver];
    const uint32_t loss = rule.lossPpm ? *rule.lossPpm : lossPpm_;
    if (loss > 0 && random_.chance(loss)) return Outcome::Lost;
    return Outcome::Received;
}

void Air::settle(uint32_t transmission) {
    const uint32_t sender = log_.transmissions[transmission].node;
    for (uint32_t receiver = 0; receiver < positions_.size(); ++receiver) {
        const auto power = heard(sender, receiver);
        if (!power) continue;
        const Outcome outcome = outcomeAt(transmission, receiver, *power);
        log_.receptions.push_back(
            {transmission, receiver, outcome, *power, log_.transmissions[transmission].endMicros, false});
    }
}

}  // namespace mesh
