#include "device/display/TextRows.h"

namespace kibbus {
namespace {

struct Character {
    uint32_t length;     // bytes taken from the text
    uint32_t codePoint;  // meaningful only when valid
    bool valid;
};

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// One character at p (which is not the terminator): a sequence cut short ends at the first non-continuation byte.
Character decode(const char* p) {
    const unsigned char lead = static_cast<unsigned char>(*p);
    if (lead < 0x80) {
        return {1, lead, true};
    }
    uint32_t sequence = 0;
    uint32_t payload = 0;
    if (lead >= 0xF0) {
        sequence = 4;
        payload = lead & 0x07;
    } else if (lead >= 0xE0) {
        sequence = 3;
        payload = lead & 0x0F;
    } else if (lead >= 0xC0) {
        sequence = 2;
        payload = lead & 0x1F;
    } else {
        return {1, 0, false};
    }
    uint32_t length = 1;
    while (length < sequence && isContinuation(static_cast<unsigned char>(p[length]))) {
        payload = (payload << 6) | (static_cast<unsigned char>(p[length]) & 0x3F);
        ++length;
    }
    return {length, payload, length == sequence};
}

struct GlyphMapping {
    uint32_t codePoint;
    char glyph;
};

// German letters that the classic font carries at their code page 437 positions.
constexpr GlyphMapping germanGlyphs[] = {
    {0x00E4, '\x84'},  // a-umlaut
    {0x00F6, '\x94'},  // o-umlaut
    {0x00FC, '\x81'},  // u-umlaut
    {0x00DF, '\xE1'},  // sharp s
};

constexpr uint32_t rightSingleQuote = 0x2019;

// Offsets are added in 64 bits; the narrowing wraps like the display's 16-bit coordinates.
int coordinate(int64_t value) {
    return static_cast<int>(value);
}

char glyphFor(const Character& character) {
    if (!character.valid) {
        return '?';
    }
    if (character.codePoint >= 32 && character.codePoint <= 126) {
        return static_cast<char>(character.codePoint);
    }
    for (const GlyphMapping& mapping : germanGlyphs) {
        if (mapping.codePoint == character.codePoint) {
            return mapping.glyph;
        }
    }
    return character.codePoint == rightSingleQuote ? ' ' : '?';
}

}  // namespace

const char* firstMissingGlyph(const char* text) {
    for (const char* p = text != nullptr ? text : ""; *p != '\0';) {
        const Character character = decode(p);
        if (glyphFor(character) == '?' && !(character.valid && character.codePoint == '?')) {
            return p;
        }
        p += character.length;
    }
    return nullptr;
}

const char* nextRow(const char* position) {
    if (position == nullptr || *position == '\0') {
        return position;
    }
    const char* p = position;
    uint32_t count = 0;
    while (*p != '\0') {
        if (*p == '\r') {
            ++p;
            continue;
        }
        if (*p == '\n') {
            return p + 1;
        }
        p += decode(p).length;
        if (++count == rowChars) {
            // A break right at the end of a full row belongs to that row.
            if (*p == '\r') {
                ++p;
            }
            if (*p == '\n') {
                ++p;
            }
            return p;
        }
    }
    return p;
}

uint32_t wrappedTextLines(const char* text) {
    uint32_t rows = 0;
    for (const char* p = text; p != nullptr && *p != '\0'; p = nextRow(p)) {
        ++rows;
    }
    return rows;
}

void oledLine(DisplayDriver& display, int x, int y, const char* text, uint32_t skip, uint32_t maxChars) {
    const uint32_t limit = maxChars < rowChars ? maxChars : rowChars;
    const char* p = text != nullptr ? text : "";
    for (uint32_t skipped = 0; skipped < skip && *p != '\0'; ++skipped) {
        p += decode(p).length;
    }
    char row[rowChars + 1];
    bool apostrophe[rowChars] = {};
    uint32_t count = 0;
    while (count < limit && *p != '\0' && *p != '\n' && *p != '\r') {
        const Character character = decode(p);
        p += character.length;
        apostrophe[count] = character.valid && character.codePoint == rightSingleQuote;
        row[count++] = glyphFor(character);
    }
    row[count] = '\0';
    display.setCursor(x, y);
    display.print(row);
    // The font has no typographic apostrophe, so it is drawn by hand into the blank cell.
    for (uint32_t k = 0; k < count; ++k) {
        if (apostrophe[k]) {
            const int64_t cellX = int64_t{x} + 6 * int64_t{k};
            display.fillRect(coordinate(cellX + 2), coordinate(int64_t{y} + 1), 2, 2);
            display.fillRect(coordinate(cellX + 1), coordinate(int64_t{y} + 3), 2, 1);
        }
    }
}

}  // namespace kibbus
