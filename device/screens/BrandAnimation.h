#pragma once

#include "device/display/DisplayDriver.h"

#include <cstdint>

namespace varnel {

constexpr int lionWidth = 32;
constexpr int lionHeight = 40;
constexpr int lionX = 34;  // panel position of the bitmap's top-left pixel
constexpr int lionY = 7;

// Rampant lion, 4 bytes per row, most significant bit leftmost.
extern const uint8_t lion[lionHeight * lionWidth / 8];

// Draws the brand picture as it stands t ms into its build-up; the same t always gives the same frame.
bool render(DisplayDriver& display, uint16_t t);

}  // namespace varnel
