#pragma once

#include "device/display/FramebufferDisplay.h"

#include <cstdint>

// The simulator's panel: owns the page buffer; the power flag is kept but never gates drawing.
class DesktopDisplay final : public FramebufferDisplay {
public:
    uint8_t pixels[pageBufferBytes] = {};
    bool on = true;

    DesktopDisplay() : FramebufferDisplay(pixels) {}
    // Both buffer pointers refer to this object's own pixels, so copies would alias the original.
    DesktopDisplay(const DesktopDisplay&) = delete;
    DesktopDisplay& operator=(const DesktopDisplay&) = delete;

    bool isOn() override { return on; }
    void turnOn() override { on = true; }
    void turnOff() override { on = false; }
    void endFrame() override {}
};
