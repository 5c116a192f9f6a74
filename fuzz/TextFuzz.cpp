// Any bytes through the text paths, at any position, size and width: nothing reads or writes out of bounds.
#include "device/display/DesktopDisplay.h"
#include "device/display/TextRows.h"
#include "fuzz/ExactText.h"
#include "fuzz/FuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Ends the run with a finding that names the broken promise.
void require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
}

// Every row starts after the previous one and inside the text.
void walkRows(const char* text, const char* end) {
    for (const char* row = text; *row != '\0';) {
        const char* next = kibbus::nextRow(row);
        require(next > row && next <= end, "each row starts further on, inside the text");
        row = next;
    }
    require(kibbus::wrappedTextLines(text) <= static_cast<uint32_t>(end - text), "at most one row per byte");
}

// The copy stays in its destSize bytes, is terminated, and holds only printable ASCII or the block glyph.
void translate(DesktopDisplay& display, const char* text, size_t destSize) {
    std::unique_ptr<char[]> dest(new char[destSize == 0 ? 1 : destSize]);
    dest[0] = 'x';
    display.translateUTF8ToBlocks(dest.get(), text, destSize);
    if (destSize == 0) {
        require(dest[0] == 'x', "no write into a zero-size destination");
        return;
    }
    const size_t length = strnlen(dest.get(), destSize);
    require(length < destSize, "copy terminated inside its size");
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(dest[i]);
        require((c >= 32 && c <= 126) || c == 219, "copy holds printable ASCII or the block");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const int x = static_cast<int16_t>(in.u16());
    const int y = static_cast<int16_t>(in.u16());
    const int textSize = static_cast<int8_t>(in.byte());
    const int maxWidth = in.i32();
    const uint32_t skip = in.u32();
    const uint32_t maxChars = in.u32();
    const size_t destSize = in.byte();
    const uint16_t color = in.byte() & 1;
    const ExactText text(in.rest());

    walkRows(text.get(), text.end());
    require(kibbus::wrappedTextLines(nullptr) == 0, "null text has no rows");

    auto display = std::make_unique<DesktopDisplay>();
    translate(*display, text.get(), destSize);

    display->startFrame(0);
    display->setTextSize(textSize);
    display->setColor(color);
    kibbus::oledLine(*display, x, y, text.get(), skip, maxChars);
    display->setCursor(x, y);
    display->printWordWrap(text.get(), maxWidth);
    display->drawTextEllipsized(x, y, maxWidth, text.get());
    display->setCursor(x, y);
    display->print(text.get());
    display->drawTextCentered(x, y, text.get());
    display->drawTextRightAlign(x, y, text.get());
    display->getTextWidth(text.get());
    display->endFrame();

    // A stray write just outside the pixels would land in the display's own fields.
    require(display->buffer == display->pixels && display->gfx.buffer == display->pixels && display->on,
            "display fields untouched by drawing");
    return 0;
}
