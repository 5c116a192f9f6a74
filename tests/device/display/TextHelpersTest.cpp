#include "device/display/DesktopDisplay.h"

#include "tests/device/display/TextFrames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using text_frames::Line;

TEST(TextAlignment, StartsWhereTheAnchorAndWidthPutIt) {
    enum Align { Centered, Right, Left };
    struct Case {
        Align align;
        int anchor;
        const char* text;
        int startX;
    };
    const Case cases[] = {
        {Centered, 64, "abc", 55}, {Centered, 64, "ab", 58},  {Centered, 3, "abcd", -9},
        {Right, 128, "abc", 110},  {Right, 20, "abcdef", -16}, {Left, 7, "abc", 7},
    };
    for (const Case& c : cases) {
        DesktopDisplay display;
        display.startFrame(0);
        if (c.align == Centered) {
            display.drawTextCentered(c.anchor, 12, c.text);
        } else if (c.align == Right) {
            display.drawTextRightAlign(c.anchor, 12, c.text);
        } else {
            display.drawTextLeftAlign(c.anchor, 12, c.text);
        }
        EXPECT_EQ(text_frames::frameOf(display), text_frames::printed({{c.startX, 12, c.text}}))
            << "align " << c.align << " anchor " << c.anchor << " '" << c.text << "'";
        EXPECT_EQ(display.textOverflowCount, c.startX < 0 ? 1u : 0u) << "'" << c.text << "'";
    }
}

TEST(TextBlocks, CopiesPrintableAsciiAndFoldsEachMultiByteCharacterIntoOneBlock) {
    struct Case {
        std::string source;
        size_t destSize;
        std::string expected;
    };
    const std::string block = "\xDB";
    const Case cases[] = {
        {"Gr\xC3\xBC\xC3\x9F" "e\n", 32, "Gr" + block + block + "e"},
        {"\xF0\x9F\x98\x80", 32, block},
        {"abcdef", 4, "abc"},
        {"a\x7F" "b\x01" "c\tq", 32, "abcq"},
        {"\x80\x80x", 32, block + "x"},
        {"\xE2\x82" "A", 32, block + "A"},
        {"\xC3", 32, block},
        {"abc", 1, ""},
        {"a\xC3\xBC", 2, "a"},
        {"\xC3\xBC" "b", 2, block},
        {"", 32, ""},
    };
    for (const Case& c : cases) {
        DesktopDisplay display;
        char dest[40];
        std::fill(std::begin(dest), std::end(dest), '#');
        display.translateUTF8ToBlocks(dest, c.source.c_str(), c.destSize);
        EXPECT_EQ(std::string(dest), c.expected) << "source '" << c.source << "' size " << c.destSize;
        EXPECT_EQ(dest[c.destSize], '#') << "wrote past destSize for '" << c.source << "'";
    }
}

TEST(TextEllipsis, CutsBytesUntilTheTextAndDotsFit) {
    struct Case {
        int maxWidth;
        std::string text;
        std::string shown;
    };
    const std::string long300(300, 'w');
    const Case cases[] = {
        {78, "abcdefghijklm", "abcdefghijklm"},
        {78, "abcdefghijklmn", "abcdefghij..."},
        {23, "abcdefghijklmn", "..."},
        {10, "abcdefghijklmn", "..."},
        {128, long300, std::string(18, 'w') + "..."},
        {2000, long300, std::string(255, 'w')},
        {78, "", ""},
    };
    for (const Case& c : cases) {
        DesktopDisplay display;
        display.startFrame(0);
        display.drawTextEllipsized(0, 2, c.maxWidth, c.text.c_str());
        EXPECT_EQ(text_frames::frameOf(display), text_frames::printed({{0, 2, c.shown}}))
            << "width " << c.maxWidth << " text of " << c.text.size() << " bytes";
        EXPECT_EQ(display.gfx.cursorX(), static_cast<int>(6 * c.shown.size()))
            << "width " << c.maxWidth << " text of " << c.text.size() << " bytes";
    }
}

}  // namespace
