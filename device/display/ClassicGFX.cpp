#include "device/display/ClassicGFX.h"

#include "device/display/ClassicFont.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int32_t cellColumns = 6;
constexpr int32_t cellRows = 8;
// Far beyond any panel, yet small enough that cursor arithmetic can never overflow.
constexpr int64_t cursorLimit = int64_t{1} << 24;

int32_t clampCursor(int64_t value) {
    return static_cast<int32_t>(std::clamp(value, -cursorLimit, cursorLimit));
}

int32_t clampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

ClassicGFX::ClassicGFX(int16_t w, int16_t h) : width_(w), height_(h) {}

void ClassicGFX::setTextSize(uint8_t size) {
    textSize_ = size == 0 ? 1 : size;
}

void ClassicGFX::setCursor(int16_t x, int16_t y) {
    cursorX_ = x;
    cursorY_ = y;
}

void ClassicGFX::setTextColor(uint16_t foreground, uint16_t background) {
    textColor_ = foreground;
    textBackground_ = background;
}

void ClassicGFX::setTextWrap(bool on) {
    wrap_ = on;
}

void ClassicGFX::cp437(bool on) {
    cp437_ = on;
}

void ClassicGFX::write(uint8_t c) {
    const int64_t s = textSize_;
    if (c == '\n') {
        cursorX_ = 0;
        cursorY_ = clampCursor(cursorY_ + cellRows * s);
        return;
    }
    if (c == '\r') {
        return;
    }
    if (wrap_ && cursorX_ + cellColumns * s > width_) {
        cursorX_ = 0;
        cursorY_ = clampCursor(cursorY_ + cellRows * s);
    }
    drawChar(cursorX_, cursorY_, c, textColor_, textBackground_, textSize_);
    cursorX_ = clampCursor(cursorX_ + cellColumns * s);
}

void ClassicGFX::drawChar(int32_t x, int32_t y, uint8_t c, uint16_t foreground, uint16_t background,
                          uint8_t size) {
    const int64_t s = size == 0 ? 1 : size;
    if (x >= width_ || y >= height_ || x + cellColumns * s <= 0 || y + cellRows * s <= 0) {
        return;
    }
    if (!cp437_ && c >= 176) {
        // Without code page 437 mode the upper half is shifted by one, as the classic table always was.
        c = static_cast<uint8_t>(c + 1);
    }
    const bool opaque = background != foreground;
    if (s == 1) {
        // A whole glyph column at once: the size every screen uses almost everywhere.
        for (int32_t column = 0; column < classicFontColumns; ++column) {
            const uint8_t bits = classicFont[c * classicFontColumns + column];
            drawGlyphColumn(x + column, y, bits, foreground);
            if (opaque) drawGlyphColumn(x + column, y, static_cast<uint8_t>(~bits), background);
        }
        if (opaque) drawGlyphColumn(x + classicFontColumns, y, 0xFF, background);
        return;
    }
    for (int32_t column = 0; column < classicFontColumns; ++column) {
        const uint8_t bits = classicFont[c * classicFontColumns + column];
        for (int32_t row = 0; row < cellRows; ++row) {
            const bool lit = (bits >> row) & 1;
            if (lit || opaque) {
                fillClipped(x + column * s, y + row * s, s, s, lit ? foreground : background);
            }
        }
    }
    if (opaque) {
        fillClipped(x + classicFontColumns * s, y, s, cellRows * s, background);
    }
}

void ClassicGFX::drawGlyphColumn(int32_t x, int32_t y, uint8_t bits, uint16_t color) {
    if (bits != 0 && x >= 0 && x < width_) drawColumn(x, y, bits, color);
}

TextBox ClassicGFX::getTextBounds(const char* text, int32_t x, int32_t y) const {
    const int64_t s = textSize_;
    int64_t cx = x;
    int64_t cy = y;
    int64_t minX = std::numeric_limits<int64_t>::max();
    int64_t minY = minX;
    int64_t maxX = std::numeric_limits<int64_t>::min();
    int64_t maxY = maxX;
    for (const char* p = text ? text : ""; *p != '\0'; ++p) {
        if (*p == '\n') {
            cx = 0;
            cy += cellRows * s;
            continue;
        }
        if (*p == '\r') {
            continue;
        }
        if (wrap_ && cx + cellColumns * s > width_) {
            cx = 0;
            cy += cellRows * s;
        }
        minX = std::min(minX, cx);
        minY = std::min(minY, cy);
        maxX = std::max(maxX, cx + cellColumns * s - 1);
        maxY = std::max(maxY, cy + cellRows * s - 1);
        cx += cellColumns * s;
    }
    if (maxX < minX) {
        return TextBox{x, y, 0, 0};
    }
    return TextBox{clampToInt32(minX), clampToInt32(minY), clampToInt32(maxX - minX + 1),
                   clampToInt32(maxY - minY + 1)};
}

void ClassicGFX::fillRect(int16_t x, int16_t y, int16_t w, int16_t h, uint16_t color) {
    if (w <= 0 || h <= 0) {
        return;
    }
    fillClipped(x, y, w, h, color);
}

void ClassicGFX::drawRect(int16_t x, int16_t y, int16_t w, int16_t h, uint16_t color) {
    if (w <= 0 || h <= 0) {
        return;
    }
    fillClipped(x, y, w, 1, color);
    fillClipped(x, y + h - 1, w, 1, color);
    fillClipped(x, y, 1, h, color);
    fillClipped(x + w - 1, y, 1, h, color);
}

void ClassicGFX::drawBitmap(int16_t x, int16_t y, const uint8_t* bits, int16_t w, int16_t h,
                            uint16_t color) {
    if (bits == nullptr || w <= 0 || h <= 0) {
        return;
    }
    const int32_t rowBytes = (w + 7) / 8;
    // Only rows and columns that can land on the panel are read, eight rows of a column at a time.
    const int32_t firstRow = std::max(0, -y);
    const int32_t endRow = std::min<int32_t>(h, height_ - y);
    for (int32_t column = std::max(0, -x); column < w && x + column < width_; ++column) {
        const uint8_t columnMask = static_cast<uint8_t>(0x80 >> (column % 8));
        for (int32_t row = firstRow; row < endRow; row += cellRows) {
            const int32_t rows = std::min(cellRows, endRow - row);
            uint8_t eight = 0;
            for (int32_t k = 0; k < rows; ++k) {
                if (bits[(row + k) * rowBytes + column / 8] & columnMask) eight |= static_cast<uint8_t>(1u << k);
            }
            drawGlyphColumn(x + column, y + row, eight, color);
        }
    }
}

// Hands on only the part of the rectangle on the surface.
void ClassicGFX::fillClipped(int64_t x, int64_t y, int64_t w, int64_t h, uint16_t color) {
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t right = std::min<int64_t>(x + w, width_);
    const int64_t top = std::max<int64_t>(y, 0);
    const int64_t bottom = std::min<int64_t>(y + h, height_);
    if (left < right && top < bottom) {
        fillArea(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                 static_cast<int32_t>(bottom), color);
    }
}

void ClassicGFX::fillArea(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t color) {
    for (int32_t column = left; column < right; ++column) {
        for (int32_t row = top; row < bottom; ++row) {
            drawPixel(static_cast<int16_t>(column), static_cast<int16_t>(row), color);
        }
    }
}

void ClassicGFX::drawColumn(int32_t x, int32_t y, uint8_t bits, uint16_t color) {
    for (int32_t row = 0; row < cellRows; ++row) {
        const int64_t py = int64_t{y} + row;
        if (((bits >> row) & 1) && py >= 0 && py < height_) {
            drawPixel(static_cast<int16_t>(x), static_cast<int16_t>(py), color);
        }
    }
}
