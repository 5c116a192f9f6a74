#pragma once

#include <cstdint>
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

struct RadioLog {
    std::vector<Transmission> transmissions;  // in the order they started
    std::vector<Reception> receptions;        // in the order they ended
    uint32_t dropped = 0;                     // sends refused because too many packets were in flight
};

const char* outcomeName(Outcome outcome);

}  // namespace mesh
