#pragma once

#include <cstdint>

// The classic 5x7 font in code page 437 order: glyph c is the five column bytes at 5c, bit 0 the top row.
inline constexpr int classicFontGlyphs = 256;
inline constexpr int classicFontColumns = 5;
extern const uint8_t classicFont[classicFontGlyphs * classicFontColumns];
