#pragma once

#include "frame/Frame.h"

#include <cstdint>

// The page frame's shape, for the window's readout, looks and overlays.
namespace panel {

constexpr int width = 128;
constexpr int height = 64;
constexpr int pages = 8;
constexpr int frameBytes = 1024;

constexpr int byteIndex(int x, int y) { return frame::byteIndex(x, y); }

// Outside the panel nothing is lit.
inline bool lit(const uint8_t* frame, int x, int y) {
    return x >= 0 && x < width && y >= 0 && y < height && frame::lit(frame, x, y);
}

} // namespace panel
