#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

#include "mesh/RadioLog.h"

// One transmission of the radio log for people, in the window's language: whose packet and which
// copy, when, what it said, who heard it and who lost it and why (once it has
// ended by nowMicros).
QString packetDetails(const mesh::RadioLog& log, const std::vector<std::string>& names, uint32_t transmission,
                      uint64_t nowMicros);

// What became of a packet at a receiver: "gehört", "Kollision", "sendete selbst", "verloren".
QString outcomeText(mesh::Outcome outcome);
