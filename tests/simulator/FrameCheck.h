#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "device/display/DesktopDisplay.h"
#include "simulator/Simulator.h"
#include "tests/support/PixelRegion.h"

namespace framecheck {

using Frame = std::array<uint8_t, 1024>;

inline Frame snapshot(const Simulator& sim) {
    Frame frame;
    std::memcpy(frame.data(), sim.buffer(), frame.size());
    return frame;
}

inline Frame snapshot(const DesktopDisplay& display) {
    Frame frame;
    std::memcpy(frame.data(), display.pixels, frame.size());
    return frame;
}

// The 8-pixel band at y across the panel, as a picture.
inline std::string rowBand(const uint8_t* frame, int y) { return pixel_art::region(frame, 0, y, 128, 8); }

// The band at y as the pages draw one text line there: cut with an ellipsis to the panel width.
inline std::string textBand(int y, const char* text) {
    DesktopDisplay display;
    display.startFrame(0);
    display.drawTextEllipsized(0, y, 128, text);
    return rowBand(display.pixels, y);
}

}  // namespace framecheck
