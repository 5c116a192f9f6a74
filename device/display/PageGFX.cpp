#include "device/display/PageGFX.h"

namespace {

// What drawPixel does to one pixel, done to every pixel of mask at once.
void applyMask(uint8_t& cell, uint8_t mask, uint16_t color) {
    if (color == 0) {
        cell &= static_cast<uint8_t>(~mask);
    } else if (color == 1) {
        cell |= mask;
    } else {
        cell ^= mask;
    }
}

}  // namespace

void PageGFX::drawPixel(int16_t x, int16_t y, uint16_t color) {
    // The unsigned view rejects negative coordinates too; the bounds are the panel's, not the surface's.
    if (static_cast<uint16_t>(x) >= pageBufferWidth || static_cast<uint16_t>(y) >= pageBufferHeight ||
        buffer == nullptr) {
        return;
    }
    applyMask(buffer[frame::byteIndex(x, y)], frame::bitMask(y), color);
}

void PageGFX::fillArea(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t color) {
    if (buffer == nullptr) return;
    for (int32_t page = top / 8; page * 8 < bottom; ++page) {
        const int32_t from = page * 8 < top ? top - page * 8 : 0;
        const int32_t to = bottom - page * 8 < 8 ? bottom - page * 8 : 8;
        const uint8_t mask = static_cast<uint8_t>((0xFFu << from) & (0xFFu >> (8 - to)));
        uint8_t* row = buffer + page * pageBufferWidth;
        for (int32_t column = left; column < right; ++column) applyMask(row[column], mask, color);
    }
}

void PageGFX::drawColumn(int32_t x, int32_t y, uint8_t bits, uint16_t color) {
    if (buffer == nullptr || y <= -8 || y >= pageBufferHeight) return;
    uint32_t rows = bits;
    if (y < 0) {
        rows >>= -y;
        y = 0;
    }
    // Bit k now stands for row y + k; rows past the bottom edge are dropped.
    if (pageBufferHeight - y < 8) rows &= (1u << (pageBufferHeight - y)) - 1;
    const uint32_t shifted = rows << (y % 8);
    const int32_t cell = frame::byteIndex(x, y);
    applyMask(buffer[cell], static_cast<uint8_t>(shifted), color);
    if ((shifted >> 8) != 0) applyMask(buffer[cell + pageBufferWidth], static_cast<uint8_t>(shifted >> 8), color);
}
