#include "mesh/RadioLog.h"

#include <algorithm>

namespace mesh {

const char* outcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Received: return "received";
    case Outcome::Collision: return "collision";
    case Outcome::HalfDuplex: return "half-duplex";
    case Outcome::Lost: return "lost";
    }
    return "?";
}

void RadioTally::count(const Transmission& transmission) {
    ++sent;
    if (sentBy.size() <= transmission.node) sentBy.resize(transmission.node + 1);
    ++sentBy[transmission.node];
}

void RadioTally::count(const Reception& reception) {
    lost += reception.outcome != Outcome::Received;
    collisions += reception.outcome == Outcome::Collision;
    if (reception.outcome != Outcome::Received || !reception.fresh) return;
    if (heardBy.size() <= reception.node) heardBy.resize(reception.node + 1);
    ++heardBy[reception.node];
}

void TimelineSummary::add(const Transmission& transmission) {
    ++transmissions;
    TimelineCell& at = cell(transmission.startMicros, transmission.node);
    (transmission.packet.hops == 0 ? at.sent : at.forwarded) += 1;
    untilMicros = std::max(untilMicros, transmission.endMicros);
}

void TimelineSummary::add(const Reception& reception) {
    ++receptions;
    TimelineCell& at = cell(reception.atMicros, reception.node);
    (reception.outcome == Outcome::Received ? at.received : at.failed) += 1;
    untilMicros = std::max(untilMicros, reception.atMicros);
}

// Past the last span, the spans double in width: two neighbours become one.
TimelineCell& TimelineSummary::cell(uint64_t micros, uint32_t node) {
    while (micros / spanMicros >= maxSpans) {
        std::map<std::pair<uint64_t, uint32_t>, TimelineCell> wider;
        for (const auto& [key, counts] : cells) {
            TimelineCell& merged = wider[{key.first / 2, key.second}];
            merged.sent += counts.sent;
            merged.forwarded += counts.forwarded;
            merged.received += counts.received;
            merged.failed += counts.failed;
        }
        cells = std::move(wider);
        spanMicros *= 2;
    }
    return cells[{micros / spanMicros, node}];
}

const char* dropReasonName(DropReason reason) {
    switch (reason) {
    case DropReason::InFlight: return "packets in flight";
    case DropReason::RadioOff: return "radio off";
    case DropReason::DutyCycle: return "duty cycle";
    }
    return "?";
}

}  // namespace mesh
