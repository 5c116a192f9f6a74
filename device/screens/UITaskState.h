#pragma once

#include <cstdint>

// Node settings kept as one block across a normal reset.
struct NodePrefs {
    char nodeName[32] = "DEMO NODE";
    uint8_t luxembourgTime = 1;
    uint8_t animations = 1;
    uint8_t spreadingFactor = 0;
    uint8_t codingRate = 0;
    float frequencyMhz = 0;
    float bandwidthKhz = 0;
    int32_t txPowerDbm = 0;
};
static_assert(sizeof(NodePrefs) == 48, "NodePrefs is preserved as one 48-byte block");

// Flags and the popup that all screens share with the host.
struct UITaskState {
    uint8_t bleConnected = 0;
    uint8_t bleEnabled = 1;
    uint8_t gpsEnabled = 1;
    uint8_t muted = 1;
    uint8_t homeRequested = 0;
    char popupText[80] = {};
    uint32_t popupUntil = 0;
};
