#include "device/display/PageGFX.h"

#include "tests/device/display/Pixels.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using pixels::Rows;

struct Surface {
    std::array<uint8_t, pageBufferBytes> pages{};
    PageGFX gfx{pages.data()};
    // The frame set-up the display uses: no wrapping, bytes index the font directly.
    Surface() {
        gfx.setTextWrap(false);
        gfx.cp437(true);
    }
    const uint8_t* data() const { return pages.data(); }
};

TEST(ClassicGFXState, StartsAtOriginSizeOneWrappingWithoutCodePage) {
    std::array<uint8_t, pageBufferBytes> pages{};
    PageGFX gfx(pages.data());
    EXPECT_EQ(gfx.cursorX(), 0);
    EXPECT_EQ(gfx.cursorY(), 0);
    EXPECT_EQ(gfx.textSize(), 1);
    EXPECT_TRUE(gfx.textWrap());
    EXPECT_FALSE(gfx.cp437());
    gfx.setTextSize(0);
    EXPECT_EQ(gfx.textSize(), 1);
}

TEST(ClassicGFXState, WrapOnStartsANewLineBeforeAGlyphThatWouldPassTheEdge) {
    std::array<uint8_t, pageBufferBytes> pages{};
    PageGFX gfx(pages.data());
    gfx.setCursor(122, 0);
    gfx.write('A');
    gfx.write('B');
    EXPECT_EQ(pixels::region(pages.data(), 122, 0, 6, 8), pixels::cell('A'));
    EXPECT_EQ(pixels::region(pages.data(), 0, 8, 6, 8), pixels::cell('B'));
    EXPECT_EQ(gfx.cursorX(), 6);
    EXPECT_EQ(gfx.cursorY(), 8);
}

TEST(ClassicGFXText, BoundsWalkTheTextLikeWrite) {
    struct Case {
        const char* text;
        uint8_t size;
        int16_t x, y;
        TextBox box;
    };
    const Case cases[] = {
        {"AB", 1, 0, 0, {0, 0, 12, 8}},
        {"AB", 2, 0, 0, {0, 0, 24, 16}},
        {"\n", 1, 5, 7, {5, 7, 0, 0}},
        {"", 1, 5, 7, {5, 7, 0, 0}},
        {"A\rB", 1, 0, 0, {0, 0, 12, 8}},
        {"A\nBC", 1, 10, 0, {0, 0, 16, 16}},
        {"A", 1, -3, -2, {-3, -2, 6, 8}},
        {"\nA", 2, 50, 10, {0, 26, 12, 16}},
    };
    for (const Case& c : cases) {
        Surface s;
        s.gfx.setTextSize(c.size);
        const TextBox box = s.gfx.getTextBounds(c.text, c.x, c.y);
        const std::string label = std::string("text '") + c.text + "' size " + std::to_string(c.size);
        EXPECT_EQ(box.x1, c.box.x1) << label;
        EXPECT_EQ(box.y1, c.box.y1) << label;
        EXPECT_EQ(box.w, c.box.w) << label;
        EXPECT_EQ(box.h, c.box.h) << label;
    }
}

TEST(ClassicGFXText, LineFeedReturnsToColumnZeroAndCarriageReturnIsIgnored) {
    struct Case {
        const char* text;
        uint8_t size;
        int32_t x, y;
    };
    const Case cases[] = {{"ab", 1, 22, 3}, {"a\n", 1, 0, 11}, {"a\r", 1, 16, 3}, {"\n\n", 2, 0, 35}, {"ab", 3, 46, 3}};
    for (const Case& c : cases) {
        std::array<uint8_t, pageBufferBytes> pages{};
        PageGFX gfx(pages.data());
        gfx.setTextSize(c.size);
        gfx.setCursor(10, 3);
        for (const char* p = c.text; *p; ++p) {
            gfx.write(static_cast<uint8_t>(*p));
        }
        EXPECT_EQ(gfx.cursorX(), c.x) << "'" << c.text << "' size " << int{c.size};
        EXPECT_EQ(gfx.cursorY(), c.y) << "'" << c.text << "' size " << int{c.size};
    }
}

TEST(ClassicGFXGlyph, IsClippedColumnByColumnAtThePanelEdges) {
    struct Case {
        int16_t x;
        size_t firstColumn, lastColumn;  // glyph columns [first, last) that stay visible
    };
    const Case cases[] = {{125, 0, 3}, {123, 0, 5}, {-2, 2, 5}, {128, 0, 0}, {-6, 0, 0}};
    for (const Case& c : cases) {
        Surface s;
        s.gfx.setCursor(c.x, 0);
        s.gfx.write('A');
        const size_t visible = c.lastColumn - c.firstColumn;
        const Rows expected = pixels::columns(pixels::glyph('A'), c.firstColumn, c.lastColumn);
        const int left = c.x < 0 ? 0 : c.x;
        if (visible > 0) {
            EXPECT_EQ(pixels::region(s.data(), left, 0, static_cast<int>(visible), 8), expected) << "x " << c.x;
        }
        EXPECT_EQ(pixels::litCount(s.data()), pixels::litCount(expected)) << "x " << c.x;
    }
}

TEST(ClassicGFXGlyph, BottomEdgeClipsRowsAndSizeScalesEachFontPixel) {
    Surface s;
    s.gfx.setTextSize(2);
    s.gfx.setCursor(0, 56);
    s.gfx.write('g');
    const Rows doubled = pixels::glyph('g', 2);
    EXPECT_EQ(pixels::region(s.data(), 0, 56, 10, 8), Rows(doubled.begin(), doubled.begin() + 8));
    EXPECT_EQ(pixels::litCount(s.data()), pixels::litCount(Rows(doubled.begin(), doubled.begin() + 8)));
    EXPECT_EQ(s.gfx.cursorX(), 12);
}

TEST(ClassicGFXGlyph, CodePageModeUsesTheByteAsIndexOtherwiseUpperHalfShiftsByOne) {
    struct Case {
        bool cp437;
        uint8_t byte;
        uint8_t glyph;
    };
    const Case cases[] = {{true, 0xDB, 0xDB}, {false, 0xDA, 0xDB}, {true, 0x84, 0x84}, {false, 0x84, 0x84},
                          {false, 0xAF, 0xAF}, {false, 0xB0, 0xB1}, {false, 0xFF, 0x00}};
    for (const Case& c : cases) {
        Surface s;
        s.gfx.cp437(c.cp437);
        s.gfx.write(c.byte);
        EXPECT_EQ(pixels::region(s.data(), 0, 0, 6, 8), pixels::cell(c.glyph))
            << "cp437 " << c.cp437 << " byte " << int{c.byte};
    }
}

TEST(ClassicGFXGlyph, SameForegroundAndBackgroundDrawOnlyTheLitPixels) {
    struct Case {
        uint16_t foreground, background;
        Rows cell;  // the 6x8 cell of 'T' drawn over a lit area
    };
    const Rows dark = {".....#", "##.###", "##.###", "##.###", "##.###", "##.###", "##.###", "######"};
    const Rows opaque = {"#####.", "..#...", "..#...", "..#...", "..#...", "..#...", "..#...", "......"};
    const Case cases[] = {{0, 0, dark}, {1, 0, opaque}};
    for (const Case& c : cases) {
        Surface s;
        s.gfx.fillRect(0, 0, 6, 8, 1);
        s.gfx.setTextColor(c.foreground, c.background);
        s.gfx.write('T');
        EXPECT_EQ(pixels::region(s.data(), 0, 0, 6, 8), c.cell) << "colours " << c.foreground << "/" << c.background;
    }
}

TEST(ClassicGFXShapes, FillRectCoversColumnsAndClipsToThePanel) {
    struct Case {
        int16_t x, y, w, h;
        int litX, litY, litW, litH;  // the lit rectangle that results
    };
    const Case cases[] = {
        {2, 3, 4, 5, 2, 3, 4, 5},       {120, 60, 20, 20, 120, 60, 8, 4}, {-5, -5, 7, 8, 0, 0, 2, 3},
        {0, 0, 0, 5, 0, 0, 0, 0},       {0, 0, -3, 5, 0, 0, 0, 0},        {0, 0, 5, 0, 0, 0, 0, 0},
        {-32768, -32768, 32767, 32767, 0, 0, 0, 0}, {0, 0, 32767, 32767, 0, 0, 128, 64},
    };
    for (const Case& c : cases) {
        Surface s;
        s.gfx.fillRect(c.x, c.y, c.w, c.h, 1);
        const std::string label = "fillRect(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " +
                                  std::to_string(c.w) + ", " + std::to_string(c.h) + ")";
        EXPECT_EQ(pixels::litCount(s.data()), c.litW * c.litH) << label;
        if (c.litW > 0) {
            const Rows full(c.litH, std::string(c.litW, '#'));
            EXPECT_EQ(pixels::region(s.data(), c.litX, c.litY, c.litW, c.litH), full) << label;
        }
    }
}

TEST(ClassicGFXShapes, DrawRectOutlinesAndOneHighIsALine) {
    struct Case {
        int16_t w, h;
        Rows art;
    };
    const Case cases[] = {
        {5, 4, {"#####", "#...#", "#...#", "#####"}},
        {4, 1, {"####"}},
        {1, 3, {"#", "#", "#"}},
    };
    for (const Case& c : cases) {
        Surface s;
        s.gfx.drawRect(2, 3, c.w, c.h, 1);
        EXPECT_EQ(pixels::region(s.data(), 2, 3, c.w, c.h), c.art) << c.w << "x" << c.h;
        EXPECT_EQ(pixels::litCount(s.data()), pixels::litCount(c.art)) << c.w << "x" << c.h;
    }
}

TEST(ClassicGFXShapes, BitmapRowsAreWholeBytesMostSignificantBitLeft) {
    Surface s;
    const uint8_t corner[8] = {0x80, 0, 0, 0, 0, 0, 0, 0};
    s.gfx.drawBitmap(7, 9, corner, 8, 8, 1);
    EXPECT_EQ(pixels::litCount(s.data()), 1);
    EXPECT_TRUE(pixels::lit(s.data(), 7, 9));

    // Ten pixels wide: two bytes per row, the second byte's top bit is column 8.
    Surface wide;
    wide.gfx.drawPixel(3, 1, 1);  // under a clear bit: must stay lit
    const uint8_t bits[] = {0xC0, 0x40, 0x01, 0x80};
    wide.gfx.drawBitmap(2, 0, bits, 10, 2, 1);
    EXPECT_EQ(pixels::region(wide.data(), 2, 0, 10, 2), (Rows{"##.......#", ".#.....##."}));
    EXPECT_EQ(pixels::litCount(wide.data()), 6);
}

TEST(ClassicGFXShapes, BitmapIsClippedAtEveryEdge) {
    Surface s;
    const uint8_t solid[3 * 4] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    s.gfx.drawBitmap(-4, -2, solid, 24, 4, 1);
    s.gfx.drawBitmap(120, 62, solid, 24, 4, 1);
    EXPECT_EQ(pixels::litCount(s.data()), 20 * 2 + 8 * 2);
    EXPECT_EQ(pixels::region(s.data(), 0, 0, 21, 2), Rows(2, std::string(20, '#') + "."));
}

TEST(ClassicGFXText, HugeTextSizeFillsThePanelFromOneFontPixel) {
    Surface s;
    s.gfx.setTextSize(255);
    s.gfx.setCursor(-32768, -32768);
    s.gfx.write(0xDB);
    EXPECT_EQ(pixels::litCount(s.data()), 0);
    s.gfx.setCursor(0, 0);
    s.gfx.write(0xDB);
    EXPECT_EQ(pixels::litCount(s.data()), 128 * 64);
}

}  // namespace
