#include "device/display/ClassicFont.h"

#include "tests/display/Pixels.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using pixels::Rows;

Rows rowsOf(const Rows& rows, size_t from, size_t to) {
    return Rows(rows.begin() + static_cast<ptrdiff_t>(from), rows.begin() + static_cast<ptrdiff_t>(to));
}

TEST(ClassicFontTable, BlockGlyphIsSolidAndBlanksAreEmpty) {
    EXPECT_EQ(pixels::glyph(0xDB), Rows(8, "#####"));
    for (uint8_t blank : {0x00, 0x20, 0xFF}) {
        EXPECT_EQ(pixels::glyph(blank), Rows(8, ".....")) << "glyph " << int{blank};
    }
}

TEST(ClassicFontTable, PrintableAsciiGlyphsAreDistinctAndOnlyDescendersReachTheBottomRow) {
    std::set<Rows> seen;
    const std::set<char> descenders = {'g', 'j', 'p', 'q', 'y'};
    for (int c = 33; c <= 126; ++c) {
        const Rows art = pixels::glyph(static_cast<uint8_t>(c));
        EXPECT_GT(pixels::litCount(art), 0) << "glyph '" << char(c) << "'";
        EXPECT_TRUE(seen.insert(art).second) << "glyph '" << char(c) << "' repeats another";
        EXPECT_EQ(art[7] != ".....", descenders.count(static_cast<char>(c)) == 1) << "glyph '" << char(c) << "'";
    }
}

TEST(ClassicFontTable, GermanLettersAreTheirBaseLettersWithMarksAbove) {
    struct Case {
        uint8_t letter;
        char base;
    };
    const Case cases[] = {{0x84, 'a'}, {0x94, 'o'}, {0x81, 'u'}};
    for (const Case& c : cases) {
        const Rows letter = pixels::glyph(c.letter);
        EXPECT_EQ(rowsOf(letter, 2, 8), rowsOf(pixels::glyph(static_cast<uint8_t>(c.base)), 2, 8)) << "glyph " << int{c.letter};
        EXPECT_EQ(letter[0], ".#.#.") << "glyph " << int{c.letter};
        EXPECT_EQ(letter[1], ".....") << "glyph " << int{c.letter};
    }
    const Rows sharpS = pixels::glyph(0xE1);
    EXPECT_EQ(sharpS[7], ".....");
    EXPECT_NE(sharpS, pixels::glyph('B'));
}

}  // namespace
