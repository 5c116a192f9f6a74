#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "mesh/LogEntries.h"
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
    Collision,   // overlapping packets left it less than the capture margin above them
    HalfDuplex,  // the receiver was transmitting itself
    Lost,        // the seeded extra loss took it
};

// A reception says who sent it: a long run lets go of a transmission while receptions that ended
// after it are still kept, so nothing that draws or counts a kept reception needs its transmission.
struct Reception {
    uint32_t transmission = 0;  // its number in RadioLog::transmissions, which may have let it go
    uint32_t from = 0;          // the sender of that transmission
    uint32_t node = 0;          // the receiver
    Outcome outcome = Outcome::Received;
    CentiDbm power = 0;
    uint64_t atMicros = 0;      // the end of the transmission
    bool fresh = false;         // the first intact copy of its packet at this node
    int64_t snrCentiDb = 0;     // signal over noise and the strongest interference met, in 0.01 dB
};

enum class DropReason {
    InFlight,  // too many packets were waiting or on the air
    RadioOff,  // the node's radio was switched off
    DutyCycle, // the node's queue of sends waiting for its duty cycle was full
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

// Counts over the radio log, for the checks of a run; a run that writes its log as it goes keeps
// those of the entries it let go here.
struct RadioTally {
    uint64_t sent = 0;
    uint64_t lost = 0;
    uint64_t collisions = 0;
    std::vector<uint64_t> sentBy;   // [node]
    std::vector<uint64_t> heardBy;  // [node]: first copies received intact

    void count(const Transmission& transmission);
    void count(const Reception& reception);
};

// A node's traffic in one span of time, where a timeline summarises what a long run let go.
struct TimelineCell {
    uint32_t sent = 0;
    uint32_t forwarded = 0;
    uint32_t received = 0;  // intact, first copies and copies
    uint32_t failed = 0;    // collision, half duplex or lost
};

// The entries a run let go, per node and span; the spans widen as the run grows, so there are
// never more than maxSpans of them.
struct TimelineSummary {
    std::size_t maxSpans = 200;
    uint64_t spanMicros = 10'000'000;
    std::map<std::pair<uint64_t, uint32_t>, TimelineCell> cells;  // (span, node)
    uint64_t transmissions = 0;
    uint64_t receptions = 0;
    uint64_t untilMicros = 0;  // the latest moment summarised

    void add(const Transmission& transmission);
    void add(const Reception& reception);

private:
    TimelineCell& cell(uint64_t micros, uint32_t node);
};

// Every send refused so far, also those a streamed log let go.
struct DropCounts {
    uint64_t inFlight = 0;
    uint64_t radioOff = 0;
    uint64_t dutyCycle = 0;
    uint64_t all() const { return inFlight + radioOff + dutyCycle; }
    void count(DropReason reason) {
        ++(reason == DropReason::InFlight ? inFlight : reason == DropReason::RadioOff ? radioOff : dutyCycle);
    }
};

struct RadioLog {
    LogEntries<Transmission> transmissions;  // in the order they started
    LogEntries<Reception> receptions;        // in the order they ended
    LogEntries<Drop> drops;                  // in the order they were refused
    DropCounts dropped;
    RadioTally letGo;                        // of the entries no longer kept
    TimelineSummary summarised;              // the same, for the report's timeline
};

const char* outcomeName(Outcome outcome);
const char* dropReasonName(DropReason reason);

}  // namespace mesh
