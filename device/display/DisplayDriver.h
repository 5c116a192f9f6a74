/*
 * Sets the contract between screens and a panel: pure virtual primitives for power, frames, state,
 * shapes and text, plus text helpers that a panel may override. A frame runs from startFrame to
 * endFrame, and colour, size and cursor are state that later drawing calls use.
 */
#pragma once

#include <cstddef>
#include <cstdint>

// The drawing interface every screen uses; screens never touch pixels directly.
// Deliberately no virtual destructor: displays are members, never deleted through the base.
class DisplayDriver {
public:
    const int32_t width;
    const int32_t height;

    DisplayDriver(int32_t w, int32_t h) : width(w), height(h) {}

    virtual bool isOn() = 0;
    virtual bool isEink() { return false; }
    virtual void forceFullRefresh() {}
    virtual void turnOn() = 0;
    virtual void turnOff() = 0;
    virtual void clear() = 0;
    virtual void startFrame(uint16_t background) = 0;
    virtual void setTextSize(int size) = 0;
    virtual void setColor(uint16_t color) = 0;
    virtual void setCursor(int x, int y) = 0;
    virtual void print(const char* text) = 0;
    virtual void printWordWrap(const char* text, int maxWidth) = 0;
    virtual void fillRect(int x, int y, int w, int h) = 0;
    virtual void drawRect(int x, int y, int w, int h) = 0;
    virtual void drawXbm(int x, int y, const uint8_t* bits, int w, int h) = 0;
    // Width in pixels at the current text size, so call setTextSize before measuring.
    virtual uint16_t getTextWidth(const char* text) = 0;
    virtual void drawTextCentered(int midX, int y, const char* text);
    virtual void drawTextRightAlign(int rightX, int y, const char* text);
    virtual void drawTextLeftAlign(int x, int y, const char* text);
    // dest must hold destSize bytes; it ends terminated unless it is null or destSize is 0.
    virtual void translateUTF8ToBlocks(char* dest, const char* src, size_t destSize);
    virtual void drawTextEllipsized(int x, int y, int maxWidth, const char* text);
    virtual void endFrame() = 0;

protected:
    ~DisplayDriver() = default;
};
