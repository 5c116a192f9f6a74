/*
 * Declares the page-buffer display behind the driver interface; its buffer pointer, colour and
 * text size are held both here and inside gfx, and the setters keep colour and size in step.
 */
#pragma once

#include "device/display/DisplayDriver.h"
#include "device/display/PageGFX.h"

#include <cstdint>

// DisplayDriver drawing into a page buffer through PageGFX; counts per frame the texts that leave the panel.
class FramebufferDisplay : public DisplayDriver {
public:
    // clear writes through this pointer while drawing uses the one in gfx, so both must name the
    // same memory.
    uint8_t* buffer;
    PageGFX gfx;
    // Used for shapes and bitmaps; setColor also passes it to gfx for text.
    uint16_t color = 1;
    uint8_t textSize = 1;
    uint32_t textOverflowCount = 0;

    explicit FramebufferDisplay(uint8_t* pages);

    void clear() override;
    void startFrame(uint16_t background) override;
    void setTextSize(int size) override;
    void setColor(uint16_t c) override;
    void setCursor(int x, int y) override;
    void print(const char* text) override;
    void printWordWrap(const char* text, int maxWidth) override;
    void fillRect(int x, int y, int w, int h) override;
    void drawRect(int x, int y, int w, int h) override;
    void drawXbm(int x, int y, const uint8_t* bits, int w, int h) override;
    uint16_t getTextWidth(const char* text) override;

protected:
    ~FramebufferDisplay() = default;
};
