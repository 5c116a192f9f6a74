#include "device/display/ClassicFont.h"

#include "tests/device/display/Pixels.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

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

TEST(ClassicFontTable, EveryGlyphIsItsOwnBesideBlanksAndLinesThatDoubleAsPunctuation) {
    // Pairs that share one drawing in the classic design.
    const std::set<std::pair<int, int>> twins = {{0x00, 0x20}, {0x00, 0xFF}, {0x20, 0xFF}, {'-', 0xC4}, {'=', 0xCD}};
    std::vector<Rows> art;
    for (int c = 0; c < classicFontGlyphs; ++c) {
        art.push_back(pixels::glyph(static_cast<uint8_t>(c)));
    }
    for (int a = 0; a < classicFontGlyphs; ++a) {
        for (int b = a + 1; b < classicFontGlyphs; ++b) {
            EXPECT_EQ(art[a] == art[b], twins.count({a, b}) == 1) << "glyphs " << a << " and " << b;
        }
    }
}

TEST(ClassicFontTable, NegativeSymbolsInvertTheirPositiveTwins) {
    struct Case {
        uint8_t positive, negative;
        size_t top, bottom, left, right;  // the inverted area; the rest of the cell is shared
    };
    const Case cases[] = {
        {0x07, 0x08, 0, 8, 0, 5},  // bullet and inverse bullet
        {0x09, 0x0A, 0, 8, 0, 5},  // circle and inverse circle
        {0x01, 0x02, 1, 6, 1, 4},  // white and black smiley: the face inside the outline
    };
    for (const Case& c : cases) {
        const Rows positive = pixels::glyph(c.positive);
        const Rows negative = pixels::glyph(c.negative);
        for (size_t row = 0; row < 8; ++row) {
            for (size_t column = 0; column < 5; ++column) {
                const bool inside = row >= c.top && row < c.bottom && column >= c.left && column < c.right;
                EXPECT_EQ(positive[row][column] != negative[row][column], inside)
                    << "glyphs " << int{c.positive} << "/" << int{c.negative} << " row " << row << " column " << column;
            }
        }
    }
}

}  // namespace
