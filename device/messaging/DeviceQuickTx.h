#pragma once

#include "device/messaging/MeshMessages.h"
#include "device/messaging/QuickTx.h"

namespace kibbus {

// The device's one Quick TX machine, working on the node's message back-end `messageMesh`.
extern QuickTx<MeshMessages> quickTx;

// Back to all zero: closed, empty ring, nothing pending.
void resetQuickTx();

}  // namespace kibbus
