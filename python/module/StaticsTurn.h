#pragma once

#include "simulator/DeviceStatics.h"

// The device keeps its state in process-wide statics. Every Lab and every Mesh of the interpreter
// takes its turn with them, as a mesh's devices do (NodeSimulators): the one that ran last keeps
// them in its image until its next turn, so each runs exactly as it would alone.
class StaticsTurn {
public:
    // The statics become the new holder's: it builds its devices next, which sets them up.
    StaticsTurn();
    ~StaticsTurn();
    StaticsTurn(const StaticsTurn&) = delete;
    StaticsTurn& operator=(const StaticsTurn&) = delete;

    // Before every call on the holder's devices.
    void take();

private:
    device_statics::Image image_;
    void leaveCurrent();
};
