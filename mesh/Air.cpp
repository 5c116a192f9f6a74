#include "mesh/Air.h"

#include "mesh/Airtime.h"

namespace mesh {

namespace {

// Shadowing's draws, apart from the losses', so that switching it on moves no other draw.
constexpr uint64_t shadowingStream = 0x736861646full;

bool overlap(const Transmission& a, uint64_t startMicros, uint64_t endMicros) {
    return a.startMicros < endMicros && startMicros < a.endMicros;
}

}  // namespace

Air::Air(const RadioSettings& radio, std::vector<Position> positions, uint32_t lossPpm, uint64_t seed,
         ChannelRules rules)
    : radio_(radio),
      rules_(rules),
      reach_(radio, std::move(positions)),
      lossPpm_(lossPpm),
      random_(seed),
      onAir_(reach_.size()) {
    if (rules.shadowingSigmaCentiDb > 0) reach_.setShadowing(Shadowing(rules.shadowingSigmaCentiDb, seed ^ shadowingStream));
}

// A packet's hearers and powers are fixed when it is sent, as the wanted packet and as the
// interference it makes: a move, a radio or a link rule changed acts on the packets sent from then on.
void Air::setRadioOf(uint32_t node, const RadioSettings& radio) { reach_.setRadioOf(node, radio); }

void Air::move(uint32_t node, Position to) { reach_.move(node, to); }

void Air::setLink(uint32_t a, uint32_t b, LinkRule rule) { reach_.setLink(a, b, rule); }

// A radio switched off cuts its packet on the air short: from then on it disturbs nobody (nor is
// it heard, see settle).
void Air::switchNode(uint32_t node, bool on) {
    reach_.switchNode(node, on);
    if (on) return;
    for (std::vector<Heard>& heard : onAir_) std::erase_if(heard, [&](const Heard& h) { return h.from == node; });
}

// The sender and everyone who hears it meet the transmission; what they met long enough before
// its start goes.
void Air::meet(uint32_t transmission) {
    const Transmission& t = log_.transmissions[transmission];
    forgetBefore(onAir_[t.node], t.startMicros);
    onAir_[t.node].push_back({transmission, t.node, 0, t.startMicros, t.endMicros});
    for (const Hearer& hearer : reach_.hearers(t.node)) {
        forgetBefore(onAir_[hearer.node], t.startMicros);
        onAir_[hearer.node].push_back({transmission, t.node, hearer.power, t.startMicros, t.endMicros});
    }
}

// What ended a longest airtime before now can overlap nothing that is still to be decided.
void Air::forgetBefore(std::vector<Heard>& heard, uint64_t nowMicros) const {
    if (nowMicros < longestMicros_) return;
    const uint64_t horizon = nowMicros - longestMicros_;
    std::erase_if(heard, [&](const Heard& h) { return h.endMicros <= horizon; });
}

std::optional<uint64_t> Air::busyUntil(uint32_t node, uint64_t atMicros) const {
    std::optional<uint64_t> until;
    for (const Heard& heard : onAir_[node]) {
        // One that begins at the very same moment is not detected yet: both send, and may collide.
        if (heard.from == node || heard.startMicros >= atMicros || heard.endMicros <= atMicros) continue;
        if (!until || heard.endMicros > *until) until = heard.endMicros;
    }
    return until;
}

bool Air::detects(uint32_t node, uint64_t fromMicros, uint64_t toMicros, uint64_t blindMicros) const {
    for (const Heard& heard : onAir_[node]) {
        if (heard.from != node && heard.endMicros > fromMicros && heard.startMicros + blindMicros <= toMicros) return true;
    }
    return false;
}

uint32_t Air::transmit(uint32_t node, const Packet& packet, uint64_t startMicros) {
    const uint64_t airtime = airtimeMicros(reach_.radioOf(node), packet.payloadBytes());
    if (airtime > longestMicros_) longestMicros_ = airtime;
    log_.transmissions.push_back({node, packet, startMicros, startMicros + airtime});
    const auto transmission = static_cast<uint32_t>(log_.transmissions.size() - 1);
    hearersAtSend_.emplace(transmission, reach_.hearers(node));
    meet(transmission);
    return transmission;
}

// The receiver's own transmission wins over everything; then the packets it hears with the wanted
// one, those that end within the preamble's grace left out, decide by the interference rule.
Outcome Air::outcomeAt(const Transmission& wanted, uint32_t transmission, uint32_t receiver, CentiDbm power,
                       int64_t& snrCentiDb) {
    const RadioSettings& radio = reach_.radioOf(wanted.node);
    const uint64_t vulnerableFrom =
        wanted.startMicros + static_cast<uint64_t>(rules_.preambleGraceSymbols) * symbolMicros(radio);
    overlaps_.clear();
    bool sending = false;
    for (const Heard& other : onAir_[receiver]) {
        if (other.transmission == transmission || !overlap(wanted, other.startMicros, other.endMicros)) continue;
        sending = sending || other.from == receiver;
        if (other.from == receiver || other.endMicros <= vulnerableFrom) continue;
        overlaps_.push_back({other.power, other.startMicros, other.endMicros});
    }
    const double interference =
        overlaps_.empty() ? 0.0 : peakInterferenceMilliwatts(overlaps_, vulnerableFrom, wanted.endMicros);
    snrCentiDb = signalToNoiseCentiDb(power, noiseFloor(reach_.radioOf(receiver).bandwidthKhz), interference);
    if (sending) return Outcome::HalfDuplex;
    if (!captures(power, overlaps_, rules_.interference, interference)) return Outcome::Collision;
    const LinkRule& rule = reach_.link(wanted.node, receiver);
    const uint32_t loss = rule.lossPpm ? *rule.lossPpm : lossPpm_;
    if (loss > 0 && random_.chance(loss)) return Outcome::Lost;
    return Outcome::Received;
}

// The hearers are those the packet was sent to, with the power it arrives with from where the
// sender stood then; a radio switched off meanwhile hears nothing (nor is an off sender's packet heard).
void Air::settle(uint32_t transmission) {
    const Transmission& wanted = log_.transmissions[transmission];
    const auto sent = hearersAtSend_.find(transmission);
    if (sent == hearersAtSend_.end()) return;
    const std::vector<Hearer> hearers = std::move(sent->second);
    hearersAtSend_.erase(sent);
    if (!reach_.isOn(wanted.node)) return;
    for (const Hearer& hearer : hearers) {
        if (!reach_.isOn(hearer.node)) continue;
        int64_t snr = 0;
        const Outcome outcome = outcomeAt(wanted, transmission, hearer.node, hearer.power, snr);
        log_.receptions.push_back({transmission, wanted.node, hearer.node, outcome, hearer.power, wanted.endMicros, false, snr});
    }
}

}  // namespace mesh
