#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mesh/RadioLog.h"

// What a report draws of a run's radio log, and all it needs for that: the newest part in full, up
// to a budget of entries and bytes, and the rest counted per node and span. It stands apart from
// the log, so a run's record can carry it and a report be drawn from that record later, whatever
// the size and length of the run.
namespace mesh {

struct ShownTransmission {
    uint32_t node = 0;  // who sent this copy
    uint32_t origin = 0;
    uint32_t number = 0;  // the packet's number at its origin
    uint32_t hops = 0;
    uint64_t startMicros = 0;
    uint64_t endMicros = 0;
    std::string content;  // "#Public: text" for a message, else the packet's kind
};

struct ShownReception {
    uint32_t node = 0;  // the receiver
    uint32_t from = 0;  // the sender
    Outcome outcome = Outcome::Received;
    bool fresh = false;
    CentiDbm power = 0;
    uint64_t atMicros = 0;
};

struct TimelinePicture {
    std::vector<std::string> names;  // by node number
    uint64_t runMicros = 0;          // the whole run: to the end of its last transmission or later
    uint64_t transmissions = 0;      // of the whole run
    uint64_t receptions = 0;
    TimelineSummary summary;  // what is not shown in full
    std::vector<ShownTransmission> sent;   // in the order they started
    std::vector<ShownReception> heard;     // in the order they ended
};

// How much of the newest part a picture shows in full: an entry is a bar or a mark, the bytes what
// its texts take.
struct PictureBudget {
    std::size_t entries = SIZE_MAX;
    std::size_t bytes = SIZE_MAX;
};
// The budget of a report's timeline: some 10,000 SVG elements and well under a megabyte of record.
inline constexpr PictureBudget reportBudget{5000, 400'000};

// The picture of a run's log as it stands; endMs is the length of the run.
TimelinePicture timelinePicture(const RadioLog& log, const std::vector<std::string>& names, uint64_t endMs,
                                PictureBudget budget = {});

}  // namespace mesh
