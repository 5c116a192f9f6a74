#pragma once

#include <QColor>

#include "mesh/RadioLog.h"

// What became of a packet at a receiver, as the map and the timeline colour it: green for a first
// intact copy, grey for a repeat, red for a collision, orange while the receiver sent, violet lost.
QColor outcomeColour(mesh::Outcome outcome, bool fresh);
