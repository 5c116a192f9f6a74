#pragma once

#include <cstdint>

namespace selftest {

// Message back-end of the self-test's own Quick TX machine: it records sends instead of
// touching the simulator's channels, and it finds channels by name like the device does.
struct Backend {
    static constexpr int slotCount = 8;
    static constexpr int nameBytes = 32;
    static constexpr int sentTextBytes = 64;

    char channelSlots[slotCount][nameBytes] = {};
    char preparedName[nameBytes] = {};
    char sentText[sentTextBytes] = {};
    uint32_t sendCount = 0;
    bool failSends = false;

    // The first slot whose name matches (one leading '#' and ASCII case ignored) becomes preparedName.
    bool prepareNamed(const char* name);
    // Accepts every text unless failSends is set; slot names are not looked at again.
    bool send(const char* text);
};

// A back-end whose slots hold the Quick TX channels in reverse order, so no slot index
// equals its channel index.
Backend reversedSlotBackend();

}  // namespace selftest
