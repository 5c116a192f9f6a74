#pragma once

#include <cstdint>

// The page frame's shape, for the window's readout, looks and overlays.
namespace panel {

constexpr int width = 128;
constexpr int height = 64;
constexpr int pages = 8;
constexpr int frameBytes = 1024;

constexpr int byteIndex(int x, int y) { return (y / 8) * width + x; }

// Pixel (x, y) is bit y % 8 of its byte; a set bit is lit. Outside the panel nothing is lit.
inline bool lit(const uint8_t* frame, int x, int y) {
    return x >= 0 && x < width && y >= 0 && y < height && (frame[byteIndex(x, y)] & (1u << (y % 8)));
}

} // namespace panel
