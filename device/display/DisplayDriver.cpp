/*
 * Places, cleans and shortens text through the driver's own virtual calls, so it does not depend
 * on one font or panel. The drawing helpers set the cursor and then print, so text size and colour
 * must already be set, and the cursor stays wherever print leaves it.
 */
#include "device/display/DisplayDriver.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned char blockGlyph = 219;

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Cursor arithmetic in 64 bits; the narrowing to the display's int wraps like the 16-bit GFX coordinates.
int offsetCoordinate(int from, int64_t by) {
    return static_cast<int>(static_cast<int64_t>(from) - by);
}

}  // namespace

void DisplayDriver::drawTextCentered(int midX, int y, const char* text) {
    const uint16_t w = getTextWidth(text);
    setCursor(offsetCoordinate(midX, w / 2), y);
    print(text);
}

void DisplayDriver::drawTextRightAlign(int rightX, int y, const char* text) {
    // rightX itself stays free: a width of 30 at rightX 128 starts at 98 and ends at column 127.
    const uint16_t w = getTextWidth(text);
    setCursor(offsetCoordinate(rightX, w), y);
    print(text);
}

void DisplayDriver::drawTextLeftAlign(int x, int y, const char* text) {
    setCursor(x, y);
    print(text);
}

// A byte from 128 up yields one block together with the continuation bytes after it, so C3 A4
// fills one cell; control bytes and 127 vanish. One byte of destSize is kept for the terminator.
void DisplayDriver::translateUTF8ToBlocks(char* dest, const char* src, size_t destSize) {
    if (dest == nullptr || destSize == 0) {
        return;
    }
    size_t written = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(src != nullptr ? src : "");
    while (*p != '\0' && written + 1 < destSize) {
        const unsigned char c = *p++;
        if (c >= 32 && c <= 126) {
            dest[written++] = static_cast<char>(c);
        } else if (c >= 128) {
            dest[written++] = static_cast<char>(blockGlyph);
            while (isContinuation(*p)) {
                ++p;
            }
        }
    }
    dest[written] = '\0';
}

void DisplayDriver::drawTextEllipsized(int x, int y, int maxWidth, const char* text) {
    char work[256];
    std::snprintf(work, sizeof work, "%s", text != nullptr ? text : "");
    if (getTextWidth(work) > maxWidth) {
        const char* ellipsis = getTextWidth("i") == getTextWidth("l") ? "..." : "... ";
        // Signed, since a maxWidth below the ellipsis width makes room negative; the loop then
        // empties the text and the ellipsis stands alone. With 6-pixel cells and maxWidth 60, room
        // is 42 and seven characters stay.
        const int64_t room = static_cast<int64_t>(maxWidth) - getTextWidth(ellipsis);
        size_t length = std::strlen(work);
        while (length > 0 && getTextWidth(work) > room) {
            work[--length] = '\0';
        }
        std::snprintf(work + length, sizeof work - length, "%s", ellipsis);
    }
    setCursor(x, y);
    print(work);
}
