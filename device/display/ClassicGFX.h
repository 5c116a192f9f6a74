#pragma once

#include <cstdint>

// The text box a string covers when written from a start point; w = h = 0 when nothing is covered.
struct TextBox {
    int32_t x1;
    int32_t y1;
    int32_t w;
    int32_t h;
};

// Drawing base: rectangles, bitmaps and text in the classic 5x7 font, all funnelled through drawPixel.
class ClassicGFX {
public:
    ClassicGFX(int16_t w, int16_t h);

    virtual void drawPixel(int16_t x, int16_t y, uint16_t color) = 0;

    void setTextSize(uint8_t size);
    void setCursor(int16_t x, int16_t y);
    void setTextColor(uint16_t foreground, uint16_t background);
    void setTextWrap(bool on);
    void cp437(bool on);

    void write(uint8_t c);
    void drawChar(int32_t x, int32_t y, uint8_t c, uint16_t foreground, uint16_t background, uint8_t size);
    TextBox getTextBounds(const char* text, int32_t x, int32_t y) const;

    void fillRect(int16_t x, int16_t y, int16_t w, int16_t h, uint16_t color);
    void drawRect(int16_t x, int16_t y, int16_t w, int16_t h, uint16_t color);
    void drawBitmap(int16_t x, int16_t y, const uint8_t* bits, int16_t w, int16_t h, uint16_t color);

    int32_t cursorX() const { return cursorX_; }
    int32_t cursorY() const { return cursorY_; }
    uint8_t textSize() const { return textSize_; }
    bool textWrap() const { return wrap_; }
    bool cp437() const { return cp437_; }
    int16_t width() const { return width_; }
    int16_t height() const { return height_; }

protected:
    ~ClassicGFX() = default;

    // The two hot paths of every frame, given only what lies on the surface. The defaults go pixel
    // by pixel through drawPixel; a surface that knows its memory can do whole bytes instead, as
    // long as every pixel ends as drawPixel would have left it.
    // Fills columns [left, right) of rows [top, bottom).
    virtual void fillArea(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t color);
    // Draws the set bits of an 8-row column (bit 0 the top row at y) at column x; x is on the
    // surface, rows outside it are dropped.
    virtual void drawColumn(int32_t x, int32_t y, uint8_t bits, uint16_t color);

private:
    void fillClipped(int64_t x, int64_t y, int64_t w, int64_t h, uint16_t color);
    void drawGlyphColumn(int32_t x, int32_t y, uint8_t bits, uint16_t color);

    int16_t width_;
    int16_t height_;
    // Wider than the 16-bit coordinates so a long text never wraps the cursor back onto the panel.
    int32_t cursorX_ = 0;
    int32_t cursorY_ = 0;
    uint16_t textColor_ = 0xFFFF;
    uint16_t textBackground_ = 0xFFFF;
    uint8_t textSize_ = 1;
    bool wrap_ = true;
    bool cp437_ = false;
};
