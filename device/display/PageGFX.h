#pragma once

#include "device/display/ClassicGFX.h"
#include "frame/Frame.h"

#include <cstdint>

// The 1024-byte SSD1306 page layout (frame/Frame.h holds its bit rule).
inline constexpr int pageBufferWidth = frame::width;
inline constexpr int pageBufferHeight = frame::height;
inline constexpr int pageBufferBytes = frame::bytes;

// Writes pixels into a page buffer it does not own; a null buffer makes every drawing call a no-op.
class PageGFX final : public ClassicGFX {
public:
    uint8_t* buffer;

    explicit PageGFX(uint8_t* pages) : ClassicGFX(pageBufferWidth, pageBufferHeight), buffer(pages) {}

    void drawPixel(int16_t x, int16_t y, uint16_t color) override;

private:
    // Eight rows of a column are one byte here, so fills and glyphs go a byte at a time.
    void fillArea(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t color) override;
    void drawColumn(int32_t x, int32_t y, uint8_t bits, uint16_t color) override;
};
