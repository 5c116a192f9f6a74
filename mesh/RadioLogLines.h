#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "mesh/RadioLog.h"

// One line of the radio log's JSON Lines each: a transmission, a reception's outcome, a dropped send;
// and the totals that stand for the log when it is only summed up.
namespace mesh {

std::string transmissionLine(const RadioLog& log, std::size_t number, const std::vector<std::string>& names);
std::string receptionLine(const Reception& reception, const std::vector<std::string>& names);
std::string dropLine(const Drop& drop, const std::vector<std::string>& names);

// The totals of a run whose log is summed up: a line for the whole mesh, then one per node with
// what it sent and how many packets it heard.
std::string tallyLines(const RadioTally& tally, std::size_t drops, const std::vector<std::string>& names);

// A power as the log writes it: dBm with two decimals.
std::string dbmText(CentiDbm power);

}  // namespace mesh
