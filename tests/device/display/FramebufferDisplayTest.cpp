#include "device/display/DesktopDisplay.h"

#include "tests/device/display/Pixels.h"
#include "tests/device/display/TextFrames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using text_frames::Frame;
using text_frames::Line;

TEST(DesktopDisplayState, StartsDarkAndOnAndDrawsWhateverTheFlag) {
    DesktopDisplay display;
    EXPECT_EQ(text_frames::frameOf(display), Frame{});
    EXPECT_TRUE(display.isOn());
    EXPECT_EQ(display.color, 1);
    EXPECT_EQ(display.textSize, 1);
    EXPECT_EQ(display.textOverflowCount, 0u);
    EXPECT_EQ(display.buffer, display.pixels);
    EXPECT_EQ(display.gfx.buffer, display.pixels);
    display.turnOff();
    EXPECT_FALSE(display.isOn());
    display.fillRect(0, 0, 2, 2);
    EXPECT_EQ(pixels::litCount(display.pixels), 4);
    display.turnOn();
    EXPECT_TRUE(display.isOn());
}

TEST(DesktopDisplayFrame, StartFrameClearsAndResetsWhateverTheBackground) {
    DesktopDisplay display;
    display.fillRect(0, 0, 128, 64);
    display.setColor(0);
    display.setTextSize(2);
    display.setCursor(0, 60);
    display.print("overflow");
    ASSERT_EQ(display.textOverflowCount, 1u);
    display.setCursor(7, 9);

    display.startFrame(1);
    EXPECT_EQ(text_frames::frameOf(display), Frame{});
    EXPECT_EQ(display.color, 1);
    EXPECT_EQ(display.textSize, 1);
    EXPECT_EQ(display.textOverflowCount, 0u);
    EXPECT_FALSE(display.gfx.textWrap());
    EXPECT_TRUE(display.gfx.cp437());
    EXPECT_EQ(display.gfx.cursorX(), 7);
    EXPECT_EQ(display.gfx.cursorY(), 9);
    display.print("A");
    EXPECT_EQ(pixels::region(display.pixels, 7, 9, 6, 8), pixels::cell('A'));
}

TEST(DesktopDisplayFrame, TextSizeBelowTwoIsOneAndNeverWrapsToZero) {
    const int sizes[][2] = {{-5, 1}, {0, 1}, {1, 1}, {2, 2}, {255, 255}, {256, 255}, {100000, 255}};
    for (const auto& size : sizes) {
        DesktopDisplay display;
        display.setTextSize(size[0]);
        EXPECT_EQ(display.textSize, size[1]) << "size " << size[0];
        EXPECT_EQ(display.gfx.textSize(), size[1]) << "size " << size[0];
    }
}

TEST(DesktopDisplayPrint, CountsTextsWhoseBoxLeavesThePanel) {
    struct Case {
        int x, y, size;
        std::string text;
        uint32_t overflows;
    };
    const Case cases[] = {
        {0, 0, 1, std::string(22, 'x'), 1}, {0, 0, 1, std::string(21, 'x'), 0}, {0, 57, 1, "A", 1},
        {0, 56, 1, "A", 0},                  {0, 57, 1, "", 0},                   {-1, 0, 1, "A", 1},
        {0, -1, 1, "A", 1},                  {0, 48, 1, "A\nB", 0},               {0, 50, 1, "A\nB", 1},
        {0, 0, 2, std::string(11, 'x'), 1},  {0, 0, 2, std::string(10, 'x'), 0}, {0, 0, 1, "\n", 0},
    };
    for (const Case& c : cases) {
        DesktopDisplay display;
        display.startFrame(0);
        display.setTextSize(c.size);
        display.setCursor(c.x, c.y);
        display.print(c.text.c_str());
        EXPECT_EQ(display.textOverflowCount, c.overflows)
            << "'" << c.text << "' at (" << c.x << ", " << c.y << ") size " << c.size;
    }
}

TEST(DesktopDisplayPrint, TextPastTheRightEdgeIsClippedNotWrapped) {
    DesktopDisplay display;
    display.startFrame(0);
    display.setCursor(0, 0);
    display.print("ABCDEFGHIJKLMNOPQRSTUV");
    EXPECT_EQ(pixels::region(display.pixels, 126, 0, 2, 8), pixels::columns(pixels::glyph('V'), 0, 2));
    EXPECT_EQ(pixels::region(display.pixels, 0, 8, 128, 56), pixels::Rows(56, std::string(128, '.')));
    EXPECT_EQ(display.textOverflowCount, 1u);
}

TEST(DesktopDisplayPrint, TextWidthIsSixPixelsPerByteAtSizeOne) {
    struct Case {
        int size;
        const char* text;
        uint16_t width;
    };
    const Case cases[] = {{1, "", 0}, {1, "abc", 18}, {2, "abc", 36}, {1, "a\nbcd", 18}, {1, "a\r", 6}, {1, nullptr, 0}};
    for (const Case& c : cases) {
        DesktopDisplay display;
        display.startFrame(0);
        display.setTextSize(c.size);
        EXPECT_EQ(display.getTextWidth(c.text), c.width) << "'" << (c.text ? c.text : "(null)") << "' size " << c.size;
    }
}

TEST(DesktopDisplayWordWrap, BreaksAtTheLastSpaceThatFits) {
    struct Case {
        const char* name;
        int x, y, size, maxWidth;
        std::string text;
        std::vector<Line> lines;
    };
    std::string words;
    for (int i = 0; i < 30; ++i) {
        words += "abcd ";
    }
    const std::string fourWords = "abcd abcd abcd abcd";
    const Case cases[] = {
        {"space at index maxChars is no break", 0, 0, 1, 30, "ab cd ef", {{0, 0, "ab"}, {0, 8, "cd ef"}}},
        {"line feeds force breaks", 0, 0, 1, 126, "ab\n\ncd", {{0, 0, "ab"}, {0, 8, ""}, {0, 16, "cd"}}},
        {"long word cut hard", 4, 0, 1, 24, "abcdefghij", {{4, 0, "abcd"}, {4, 8, "efgh"}, {4, 16, "ij"}}},
        {"leading spaces skipped", 0, 0, 1, 126, "   ab", {{0, 0, "ab"}}},
        {"last line that fits ends in an ellipsis", 0, 25, 1, 126, words,
         {{0, 25, fourWords}, {0, 33, fourWords}, {0, 41, fourWords}, {0, 49, "abcd abcd abcd abc..."}}},
        {"ellipsis only when text is left", 0, 49, 1, 126, "abcd", {{0, 49, "abcd"}}},
        {"a closing separator counts as text left", 0, 49, 1, 126, "abcd\n", {{0, 49, "abcd..."}}},
        {"a second line feed is", 0, 49, 1, 126, "abcd\n\n", {{0, 49, "abcd..."}}},
        {"width limited by the panel", 100, 0, 1, 126, "ab cd ef", {{100, 0, "ab"}, {100, 8, "cd"}, {100, 16, "ef"}}},
        {"size two", 0, 0, 2, 60, "abcdef ghij", {{0, 0, "abcde"}, {0, 16, "f"}, {0, 32, "ghij"}}},
        {"no room for a character", 125, 0, 1, 126, "abc", {}},
        {"no room for a line", 0, 57, 1, 126, "abc", {}},
        {"empty text", 0, 0, 1, 126, "", {}},
    };
    for (const Case& c : cases) {
        DesktopDisplay display;
        display.startFrame(0);
        display.setTextSize(c.size);
        display.setCursor(c.x, c.y);
        display.printWordWrap(c.text.c_str(), c.maxWidth);
        EXPECT_EQ(text_frames::frameOf(display), text_frames::printed(c.lines, c.size)) << c.name;
    }
}

}  // namespace
