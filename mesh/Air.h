#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "mesh/ChannelRules.h"
#include "mesh/Interference.h"
#include "mesh/Random.h"
#include "mesh/RadioLog.h"
#include "mesh/RadioSettings.h"
#include "mesh/Reach.h"

// The shared channel: who hears a transmission, and whether it survives overlap, the receiver's own
// transmissions and the seeded extra loss.
namespace mesh {

class Air {
public:
    Air(const RadioSettings& radio, std::vector<Position> positions, uint32_t lossPpm, uint64_t seed,
        ChannelRules rules = {});

    const RadioSettings& radio() const { return radio_; }
    const ChannelRules& rules() const { return rules_; }
    // A node's own radio: the mesh's, with its own power and spreading factor where it has them.
    const RadioSettings& radioOf(uint32_t node) const { return reach_.radioOf(node); }
    void setRadioOf(uint32_t node, const RadioSettings& radio);
    void move(uint32_t node, Position to);
    Position position(uint32_t node) const { return reach_.position(node); }
    void setLink(uint32_t a, uint32_t b, LinkRule rule);
    // A switched-off node neither sends nor hears: it drops out of every link.
    void switchNode(uint32_t node, bool on);
    bool isOn(uint32_t node) const { return reach_.isOn(node); }
    // The longest airtime of a packet sent so far: the air reads back no transmission that ended longer ago.
    uint64_t longestAirtimeMicros() const { return longestMicros_; }

    // The power a transmission from one node arrives with at another, or nothing when it is not heard.
    std::optional<CentiDbm> heard(uint32_t from, uint32_t to) const { return reach_.heard(from, to); }

    // Listening before it talks: when the node hears a transmission that is on the air at that
    // moment (begun before it), the time the last such one ends.
    std::optional<uint64_t> busyUntil(uint32_t node, uint64_t atMicros) const;

    // Channel activity detection by node over [fromMicros, toMicros): whether it sees a packet that
    // has been on the air for blindMicros by the scan's end and is still on the air in it.
    bool detects(uint32_t node, uint64_t fromMicros, uint64_t toMicros, uint64_t blindMicros) const;

    // A copy of the packet goes on the air from node at start; its index in the log.
    uint32_t transmit(uint32_t node, const Packet& packet, uint64_t startMicros);
    // Decides the transmission's outcome at every node that hears it; call at its end, once every
    // transmission that started before then is on the air. The receptions are appended to the log.
    void settle(uint32_t transmission);

    RadioLog& log() { return log_; }
    const RadioLog& log() const { return log_; }

private:
    // A transmission as one node meets it: one it hears (with the power it arrives with) or its own.
    struct Heard {
        uint32_t transmission;
        uint32_t from;
        CentiDbm power;
        uint64_t startMicros;
        uint64_t endMicros;
    };

    RadioSettings radio_;
    ChannelRules rules_;
    Reach reach_;
    uint32_t lossPpm_;
    Random random_;
    RadioLog log_;
    uint64_t longestMicros_ = 0;
    // [node]: the transmissions it sends or hears that can still overlap one not yet decided, so a
    // reception's outcome looks at what that receiver heard, not at the whole mesh's traffic.
    std::vector<std::vector<Heard>> onAir_;
    std::vector<Overlap> overlaps_;  // the one reception being decided, kept to spare allocations
    // [transmission]: who hears it and how strongly, as when it was sent, until it is settled.
    std::unordered_map<uint32_t, std::vector<Hearer>> hearersAtSend_;

    void meet(uint32_t transmission);
    void forgetBefore(std::vector<Heard>& heard, uint64_t micros) const;
    Outcome outcomeAt(const Transmission& wanted, uint32_t transmission, uint32_t receiver, CentiDbm power,
                      int64_t& snrCentiDb);
};

}  // namespace mesh
