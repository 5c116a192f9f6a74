/*
 * Turns driver calls into drawing on a 128x64 page buffer, narrowing coordinates to 16 bits and
 * passing the current colour along. startFrame blanks the buffer and resets the text state, so it
 * must come before a frame's first setColor or setTextSize. Text goes through print, which also
 * counts overflow; printWordWrap splits its input and sends each line the same way.
 */
#include "device/display/FramebufferDisplay.h"

#include <algorithm>
#include <cstring>

namespace {

// Longest line copied; the line buffer adds room for an ellipsis and the terminator.
constexpr size_t wrapLineBytes = 128;
constexpr char wrapEllipsis[] = "...";

}  // namespace

// Only stores the pointer: DesktopDisplay passes a member array that is zeroed after this
// constructor, so pixels drawn here would be lost.
FramebufferDisplay::FramebufferDisplay(uint8_t* pages)
    : DisplayDriver(pageBufferWidth, pageBufferHeight), buffer(pages), gfx(pages) {}

void FramebufferDisplay::clear() {
    if (buffer != nullptr) {
        std::memset(buffer, 0, pageBufferBytes);
    }
}

// The background argument is ignored; a frame starts with every pixel 0.
void FramebufferDisplay::startFrame(uint16_t) {
    clear();
    color = 1;
    textSize = 1;
    textOverflowCount = 0;
    gfx.setTextSize(1);
    gfx.setTextColor(1, 1);
    // With wrapping off, a long line runs past the right edge, where print counts it, rather than
    // moving to the next row.
    gfx.setTextWrap(false);
    gfx.cp437(true);
}

void FramebufferDisplay::setTextSize(int size) {
    // Clamped rather than cut to 8 bits, so no size ever becomes 0.
    textSize = static_cast<uint8_t>(std::clamp(size, 1, 255));
    gfx.setTextSize(textSize);
}

void FramebufferDisplay::setColor(uint16_t c) {
    color = c;
    // Equal foreground and background make the classic font draw only its set pixels, keeping what
    // lies behind a glyph.
    gfx.setTextColor(c, c);
}

void FramebufferDisplay::setCursor(int x, int y) {
    gfx.setCursor(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

void FramebufferDisplay::print(const char* text) {
    if (text == nullptr) {
        return;
    }
    // Measured before writing, because write moves the cursor.
    const TextBox box = gfx.getTextBounds(text, gfx.cursorX(), gfx.cursorY());
    const bool outside = box.x1 < 0 || box.y1 < 0 || int64_t{box.x1} + box.w > pageBufferWidth ||
                         int64_t{box.y1} + box.h > pageBufferHeight;
    if (box.w != 0 && box.h != 0 && outside) {
        ++textOverflowCount;
    }
    for (const char* p = text; *p != '\0'; ++p) {
        gfx.write(static_cast<uint8_t>(*p));
    }
}

void FramebufferDisplay::printWordWrap(const char* text, int maxWidth) {
    if (text == nullptr || *text == '\0') {
        return;
    }
    const int64_t x = gfx.cursorX();
    int64_t y = gfx.cursorY();
    const int64_t charWidth = 6 * int64_t{textSize};
    const int64_t lineHeight = 8 * int64_t{textSize};
    // The smaller of maxWidth and the space right of the cursor counts: 128 pixels give 21
    // characters at size 1 and 10 at size 2.
    const int64_t maxChars = std::min<int64_t>(pageBufferWidth - x, maxWidth) / charWidth;
    if (maxChars < 1 || y + lineHeight > pageBufferHeight) {
        return;
    }
    char line[wrapLineBytes + sizeof wrapEllipsis];
    const char* p = text;
    while (true) {
        while (*p == ' ') {
            ++p;
        }
        int64_t i = 0;
        // 0 can stand for no space found, because leading spaces were skipped and p[0] is never
        // one.
        int64_t lastSpace = 0;
        bool full = false;
        while (p[i] != '\0' && p[i] != '\n') {
            if (i == maxChars) {
                full = true;
                break;
            }
            if (p[i] == ' ') {
                lastSpace = i;
            }
            ++i;
        }
        // Breaks at the last space, or mid-word without one: with maxChars 10, "hello brave world"
        // becomes hello, brave and world.
        int64_t length = full ? (lastSpace > 0 ? lastSpace : maxChars) : i;
        // A cursor far left of the panel can push maxChars past 128; the cap keeps the copy inside
        // line.
        length = std::min<int64_t>(length, wrapLineBytes);
        std::memcpy(line, p, static_cast<size_t>(length));
        line[length] = '\0';
        const char* next = p + length;
        setCursor(static_cast<int>(x), static_cast<int>(y));
        // Any byte after the line, even its closing separator, marks the last line as cut short.
        if (y > pageBufferHeight - 2 * lineHeight && *next != '\0') {
            // With maxChars 21, a full line keeps 18 characters before the dots, while a line of 5
            // gets them appended. At the largest cut, 128, dots and terminator exactly fill the
            // buffer.
            const int64_t cut = std::min(length, std::max<int64_t>(maxChars - 3, 0));
            std::memcpy(line + cut, wrapEllipsis, sizeof wrapEllipsis);
            print(line);
            return;
        }
        print(line);
        // One space or line feed after the line belongs to it.
        if (*next == ' ' || *next == '\n') {
            // Without this step a line feed would stop each later pass at the same byte; a second
            // feed in a row gives an empty line.
            ++next;
        }
        if (*next == '\0' || y + 2 * lineHeight > pageBufferHeight) {
            return;
        }
        p = next;
        y += lineHeight;
    }
}

void FramebufferDisplay::fillRect(int x, int y, int w, int h) {
    gfx.fillRect(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(w),
                 static_cast<int16_t>(h), color);
}

void FramebufferDisplay::drawRect(int x, int y, int w, int h) {
    gfx.drawRect(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(w),
                 static_cast<int16_t>(h), color);
}

void FramebufferDisplay::drawXbm(int x, int y, const uint8_t* bits, int w, int h) {
    gfx.drawBitmap(static_cast<int16_t>(x), static_cast<int16_t>(y), bits, static_cast<int16_t>(w),
                   static_cast<int16_t>(h), color);
}

uint16_t FramebufferDisplay::getTextWidth(const char* text) {
    // Saturated, so a text too wide for 16 bits never passes for a narrow one.
    const TextBox box = gfx.getTextBounds(text, 0, 0);
    return static_cast<uint16_t>(std::min<int32_t>(box.w, UINT16_MAX));
}
