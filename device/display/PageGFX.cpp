#include "device/display/PageGFX.h"

void PageGFX::drawPixel(int16_t x, int16_t y, uint16_t color) {
    // The unsigned view rejects negative coordinates too; the bounds are the panel's, not the surface's.
    if (static_cast<uint16_t>(x) >= pageBufferWidth || static_cast<uint16_t>(y) >= pageBufferHeight ||
        buffer == nullptr) {
        return;
    }
    uint8_t& cell = buffer[(y / 8) * pageBufferWidth + x];
    const uint8_t mask = static_cast<uint8_t>(1u << (y % 8));
    if (color == 0) {
        cell &= static_cast<uint8_t>(~mask);
    } else if (color == 1) {
        cell |= mask;
    } else {
        cell ^= mask;
    }
}
