#include "device/display/TextRows.h"

#include "device/display/DesktopDisplay.h"
#include "tests/device/display/Pixels.h"
#include "tests/device/display/TextFrames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string row21(21, 'a');
const std::string aUmlaut = "\xC3\xA4";
const std::string apostrophe = "\xE2\x80\x99";

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

TEST(TextRowsNextRow, StepsPastOneRowOfCharacters) {
    struct Case {
        std::string text;
        size_t from, next;
    };
    const Case cases[] = {
        {"A\nB", 0, 2},
        {row21 + "\r\nx", 0, 23},
        {row21 + "\nx", 0, 22},
        {row21 + "x", 0, 21},
        {"abc", 0, 3},
        {"", 0, 0},
        {"abc", 3, 3},
        {"\r\rab", 0, 4},
        {repeated(aUmlaut, 22), 0, 42},
        {"\xC3" "A", 0, 2},
    };
    for (const Case& c : cases) {
        const char* start = c.text.c_str();
        EXPECT_EQ(kibbus::nextRow(start + c.from) - start, static_cast<ptrdiff_t>(c.next))
            << "text '" << c.text << "' from " << c.from;
    }
    EXPECT_EQ(kibbus::nextRow(nullptr), nullptr);
}

TEST(TextRowsCount, CountsTwentyOneCharacterRows) {
    struct Case {
        std::string text;
        uint32_t rows;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 1},
        {row21, 1},
        {row21 + "a", 2},
        {row21 + "\nx", 2},
        {row21 + "\r\nx", 2},
        {row21 + "\n\nx", 3},
        {"\n", 1},
        {"abc\n", 1},
        {"\nabc", 2},
        {"abc\n\r", 2},
        {repeated(aUmlaut, 21), 1},
        {repeated(aUmlaut, 22), 2},
        {std::string(10000, 'z'), 477},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kibbus::wrappedTextLines(c.text.c_str()), c.rows) << "text '" << c.text.substr(0, 40) << "'";
    }
    EXPECT_EQ(kibbus::wrappedTextLines(nullptr), 0u);
}

TEST(TextRowsLine, ShowsOneRowWithGermanLettersAndQuestionMarksForTheRest) {
    struct Case {
        std::string text;
        uint32_t skip, maxChars;
        std::string glyphs;
    };
    const Case cases[] = {
        {"Gr\xC3\xBC\xC3\x9F" "e", 0, 21, "Gr\x81\xE1" "e"},
        {"\xC3\xA4\xC3\xB6", 0, 21, "\x84\x94"},
        {"\xC3\x84rger", 0, 21, "?rger"},
        {std::string(40, 'a'), 0, 40, std::string(21, 'a')},
        {"abcdef", 0, 3, "abc"},
        {"abc", 10, 21, ""},
        {"abc\ndef", 0, 21, "abc"},
        {"abc\ndef", 4, 21, "def"},
        {"abc\r\ndef", 0, 21, "abc"},
        {aUmlaut + "bc", 1, 21, "bc"},
        {"\xC3" "A", 0, 21, "?A"},
        {"\xE2\x82" "x", 0, 21, "?x"},
        {"\x80\x01\x7F\t", 0, 21, "????"},
        {"\xE2\x82\xAC", 0, 21, "?"},
        {"\xF0\x9F\x98\x80!", 0, 21, "?!"},
    };
    for (const Case& c : cases) {
        DesktopDisplay shown;
        shown.startFrame(0);
        kibbus::oledLine(shown, 3, 20, c.text.c_str(), c.skip, c.maxChars);
        const text_frames::Frame expected = text_frames::printed({{3, 20, c.glyphs}});
        EXPECT_EQ(text_frames::frameOf(shown), expected) << "text '" << c.text << "' skip " << c.skip;
    }
}

TEST(TextRowsLine, ApostropheIsDrawnIntoItsCell) {
    DesktopDisplay display;
    display.startFrame(0);
    kibbus::oledLine(display, 0, 20, ("abc" + apostrophe).c_str(), 0, 21);
    EXPECT_EQ(pixels::region(display.pixels, 18, 20, 6, 8),
              (pixels::Rows{"......", "..##..", "..##..", ".##...", "......", "......", "......", "......"}));
    const text_frames::Frame glyphsOnly = text_frames::printed({{0, 20, "abc"}});
    EXPECT_EQ(pixels::region(display.pixels, 0, 20, 18, 8), pixels::region(glyphsOnly.data(), 0, 20, 18, 8));
    EXPECT_EQ(pixels::litCount(display.pixels), pixels::litCount(glyphsOnly.data()) + 6);
}

TEST(TextRowsLine, DrawsInTheCurrentColourAndCountsOverflow) {
    DesktopDisplay display;
    display.startFrame(0);
    display.fillRect(0, 56, 128, 8);
    display.setColor(0);
    kibbus::oledLine(display, 0, 58, "I", 0, 21);
    EXPECT_EQ(pixels::region(display.pixels, 0, 58, 6, 6),
              (pixels::Rows{"#...##", "##.###", "##.###", "##.###", "##.###", "##.###"}));
    EXPECT_EQ(display.textOverflowCount, 1u);
}

}  // namespace
