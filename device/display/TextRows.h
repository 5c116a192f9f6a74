#pragma once

#include "device/display/DisplayDriver.h"

#include <cstdint>

namespace kibbus {

// Characters per message row: 21 cells of 6 pixels fill the 128-pixel panel.
inline constexpr uint32_t rowChars = 21;

// Start of the row after the one starting at position (position itself at the end of the text).
const char* nextRow(const char* position);

// Number of 21-character rows the text occupies; null counts as empty.
uint32_t wrappedTextLines(const char* text);

// The first character of text that the font has no glyph for (oledLine draws '?' in its place),
// or null when every character is drawn as itself.
const char* firstMissingGlyph(const char* text);

// Draws at (x, y) up to min(maxChars, 21) characters after the first skip ones, stopping at a line break.
void oledLine(DisplayDriver& display, int x, int y, const char* text, uint32_t skip, uint32_t maxChars);

}  // namespace kibbus
