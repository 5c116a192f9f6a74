#pragma once

#include <cstdint>
#include <string>

// The current frame in the forms firmware tables and bitmap tools read. Every form is built from the
// 1024-byte page frame (pixel (x, y) is bit y % 8 of byte (y / 8) * 128 + x) and names its table after name.
enum class FrameFormat {
    CPages,      // C array, panel page order: one byte per column of an 8-row page, bit 0 the top row
    CRowsMsb,    // C array, row order, 16 bytes per row, most significant bit the leftmost pixel
    CRowsLsb,    // C array, row order, 16 bytes per row, least significant bit the leftmost pixel
    Xbm,         // X bitmap: row order, least significant bit leftmost, 1 = lit
    Pbm,         // binary portable bitmap (P4): row order, most significant bit leftmost, lit pixels white
};

// The file contents of frame in format; the C arrays and XBM are text, PBM is binary.
std::string exportFrame(const uint8_t* frame, FrameFormat format, const std::string& name);

// The 1024 bytes of frame in row order, 16 per row, with the leftmost pixel in the most (msbLeft)
// or the least significant bit; a set bit is a lit pixel.
std::string frameRows(const uint8_t* frame, bool msbLeft);
