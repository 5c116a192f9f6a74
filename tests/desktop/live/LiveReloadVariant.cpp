// A second build of the program for the live reload test: the same program, except that nothing is
// ever lit in the panel's top-left 16 x 8 corner. Every member of PageGFX is defined here, so these
// win over the device library's, whose object file the linker then never takes.
#include "device/display/PageGFX.h"

void PageGFX::drawPixel(int16_t x, int16_t y, uint16_t color) {
    if (x < 0 || y < 0 || x >= pageBufferWidth || y >= pageBufferHeight || buffer == nullptr) return;
    uint8_t& cell = buffer[(y / 8) * pageBufferWidth + x];
    const uint8_t bit = static_cast<uint8_t>(1u << (y % 8));
    const bool inCorner = x < 16 && y < 8;
    const bool lit = !inCorner && (color == 2 ? (cell & bit) == 0 : color == 1);
    cell = static_cast<uint8_t>(lit ? cell | bit : cell & ~bit);
}

// Fills and glyphs go pixel by pixel here, so that the corner rule above holds for them too.
void PageGFX::fillArea(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t color) {
    for (int32_t x = left; x < right; ++x) {
        for (int32_t y = top; y < bottom; ++y) drawPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), color);
    }
}

void PageGFX::drawColumn(int32_t x, int32_t y, uint8_t bits, uint16_t color) {
    for (int32_t row = 0; row < 8; ++row) {
        if ((bits >> row) & 1) drawPixel(static_cast<int16_t>(x), static_cast<int16_t>(y + row), color);
    }
}
