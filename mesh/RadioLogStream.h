#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mesh/RadioLog.h"

// The radio log written as it grows: each line once nothing still to come can stand before it, in
// time order (at one moment receptions first, then drops, then transmissions), so a run can let go
// of what it wrote and its memory follows the packets in flight, not the length of the log.
namespace mesh {

class RadioLogStream {
public:
    using Write = std::function<void(const std::string& line)>;

    RadioLogStream(std::vector<std::string> names, Write write);

    // Writes every line of what happened before the moment given: the mesh has decided everything
    // before it (its clock stands there), while more may still come at that very moment.
    void writeBefore(const RadioLog& log, uint64_t micros);
    // Writes the rest: the run is over.
    void finish(const RadioLog& log);
    // Lets go of the oldest entries written, beyond the newest keepAtLeast entries, that the
    // air needs no more (ended at least keepMicros before the moment given), counting them into the
    // log's tally and summary. A reception goes with its transmission, a drop once it is written.
    void letGo(RadioLog& log, uint64_t micros, uint64_t keepMicros, std::size_t keepAtLeast) const;

private:
    std::vector<std::string> names_;
    Write write_;
    std::size_t nextTransmission_ = 0;
    std::size_t nextReception_ = 0;
    std::size_t dropsSeen_ = 0;
    std::vector<std::size_t> waitingDrops_;  // refused sends not written yet, by number in the log
    std::string line_;                       // the line being written, its memory kept for the next

    void receptionsUpTo(const RadioLog& log, uint64_t micros, bool including);
    void dropsUpTo(const RadioLog& log, uint64_t micros);
};

}  // namespace mesh
