#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "mesh/Packet.h"
#include "mesh/Propagation.h"

// Everything that happened on the air, in the order it happened: for checks, the report's timeline
// and the JSON Lines file.
namespace mesh {

struct Transmission {
    uint32_t node = 0;  // who sent this copy
    Packet packet;
    uint64_t startMicros = 0;
    uint64_t endMicros = 0;
};

enum class Outcome {
    Received,    // decoded intact
    Collision,   // another packet within 6 dB overlapped it
    HalfDuplex,  // the receiver was transmitting itself
    Lost,        // the seeded extra loss took it
};

struct Reception {
    uint32_t transmission = 0;  // index into RadioLog::transmissions
    uint32_t node = 0;          // the receiver
    Outcome outcome = Outcome::Received;
    CentiDbm power = 0;
    uint64_t atMicros = 0;      // the end of the transmission
    bool fresh = false;         // the first intact copy of its packet at this node
};

enum class DropReason {
    InFlight,  // too many packets were waiting or on the air
    RadioOff,  // the node's radio was switched off
};

// A send that never went on the air. A message the device itself refused (its radio off) has no
// packet: it was never numbered.
struct Drop {
    uint32_t node = 0;
    uint64_t atMicros = 0;
    DropReason reason = DropReason::InFlight;
    PacketKind kind = PacketKind::Message;
    std::optional<Packet> packet;
};

struct RadioLog {
    std::vector<Transmission> transmissions;  // in the order they started
    std::vector<Reception> receptions;        // in the order they ended
    std::vector<Drop> drops;                  // in the order they were refused
};

const char* outcomeName(Outcome outcome);
const char* dropReasonName(DropReason reason);

}  // namespace mesh
