#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "mesh/RadioLog.h"

// One line of the radio log's JSON Lines each: a transmission, a reception's outcome, a dropped send;
// and the totals that stand for the log when it is only summed up. A line is appended to a buffer
// the writer reuses, numbers written without streams: the log is written at the engine's speed.
namespace mesh {

void appendTransmissionLine(std::string& out, const RadioLog& log, std::size_t number, const std::vector<std::string>& names);
void appendReceptionLine(std::string& out, const Reception& reception, const std::vector<std::string>& names);
void appendDropLine(std::string& out, const Drop& drop, const std::vector<std::string>& names);

// The totals of a run whose log is summed up: a line for the whole mesh, then one per node with
// what it sent and how many packets it heard.
std::string tallyLines(const RadioTally& tally, std::size_t drops, const std::vector<std::string>& names);

// A power as the log writes it: dBm with two decimals.
std::string dbmText(CentiDbm power);

}  // namespace mesh
