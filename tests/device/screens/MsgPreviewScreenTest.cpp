#include "device/display/DesktopDisplay.h"
#include "device/screens/MsgPreviewScreen.h"
#include "tests/support/PixelRegion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Preview {
    UITaskState task;
    uint32_t clock = 1782864000;
    MsgPreviewScreen screen{&task, &clock};

    std::string frame() {
        DesktopDisplay display;
        display.startFrame(0);
        EXPECT_EQ(screen.render(display), 1000);
        return pixel_art::region(display.pixels, 0, 0, 128, 64);
    }
};

// A page buffer with texts printed at given positions, for whole-frame comparisons.
struct Expected {
    DesktopDisplay display;
    Expected() { display.startFrame(0); }
    Expected& text(int x, int y, const char* s) {
        display.setCursor(x, y);
        display.print(s);
        return *this;
    }
    Expected& separator() {
        display.fillRect(0, 11, 128, 1);
        return *this;
    }
    std::string frame() const { return pixel_art::region(display.pixels, 0, 0, 128, 64); }
};

}  // namespace

TEST(MsgPreviewRing, FirstEntryLandsAtIndexZero) {
    Preview p;
    p.screen.addEntry(MsgPreviewScreen::demoSender, MsgPreviewScreen::demoText);
    EXPECT_EQ(p.screen.head, 0);
    EXPECT_EQ(p.screen.unreadCount, 1);
    EXPECT_EQ(p.screen.entries[0].timestamp, 1782864000u);
    EXPECT_STREQ(p.screen.entries[0].origin, "(D) DEMO NODE A:");
    EXPECT_STREQ(p.screen.entries[0].text, "SIMULATION: Demo message");
}

TEST(MsgPreviewRing, ThirtyThirdEntryOverwritesTheOldest) {
    Preview p;
    for (uint32_t i = 0; i < 33; ++i) {
        p.clock = 1000 + i;
        p.screen.addEntry("N", "t");
    }
    EXPECT_EQ(p.screen.unreadCount, 32);
    EXPECT_EQ(p.screen.head, 0);
    EXPECT_EQ(p.screen.entries[0].timestamp, 1032u);
    EXPECT_EQ(p.screen.entries[1].timestamp, 1001u);
}

TEST(MsgPreviewRing, FieldsAreCutToTheirSizes) {
    struct Case {
        const char* sender;
        const char* text;
        std::string origin;
        std::string stored;
    };
    const std::string longName(100, 'N');
    const std::string longText(200, 'T');
    const Case cases[] = {
        {longName.c_str(), longText.c_str(), "(D) " + std::string(48, 'N') + ":", std::string(77, 'T')},
        {nullptr, nullptr, "(D) :", ""},
        {"", "", "(D) :", ""},
    };
    for (const Case& c : cases) {
        Preview p;
        p.screen.addEntry(c.sender, c.text);
        EXPECT_EQ(p.screen.entries[0].origin, c.origin);
        EXPECT_EQ(p.screen.entries[0].text, c.stored);
    }
}

TEST(MsgPreviewRender, DrawsCountAgeSenderAndWrappedText) {
    Preview p;
    p.screen.addEntry(MsgPreviewScreen::demoSender, MsgPreviewScreen::demoText);
    const std::string expected = Expected()
                                     .text(0, 0, "Unread: 1")
                                     .text(114, 0, "0s")
                                     .separator()
                                     .text(0, 14, "(D) DEMO NODE A:")
                                     .text(0, 25, "SIMULATION: Demo")
                                     .text(0, 33, "message")
                                     .frame();
    EXPECT_EQ(p.frame(), expected);
}

TEST(MsgPreviewRender, AgeIsRightAlignedInWholeUnits) {
    struct Case {
        int64_t age;
        const char* text;
    };
    const Case cases[] = {
        {0, "0s"},     {59, "59s"},   {60, "1m"},      {119, "1m"},   {3599, "59m"},
        {3600, "1h"},  {7199, "1h"},  {86400, "24h"},  {-5, "-5s"},   {-3600, "-3600s"},
    };
    for (const Case& c : cases) {
        Preview p;
        p.screen.addEntry("N", "t");
        p.clock = static_cast<uint32_t>(1782864000 + c.age);
        const int width = 6 * static_cast<int>(std::strlen(c.text));
        const std::string expected = Expected().text(0, 0, "Unread: 1").text(128 - width - 2, 0, c.text).frame();
        EXPECT_EQ(p.frame().substr(0, 8 * 129), expected.substr(0, 8 * 129)) << "age " << c.age;
    }
}

TEST(MsgPreviewRender, LongTextsAreCutToThePanel) {
    Preview p;
    p.screen.addEntry(std::string(48, 'S').c_str(), std::string(77, 'x').c_str());
    // A word longer than a row is cut hard every 21 characters: 21 + 21 + 21 + 14.
    const std::string row(21, 'x');
    const std::string expected = Expected()
                                     .text(0, 0, "Unread: 1")
                                     .text(114, 0, "0s")
                                     .separator()
                                     .text(0, 14, (std::string("(D) ") + std::string(14, 'S') + "...").c_str())
                                     .text(0, 25, row.c_str())
                                     .text(0, 33, row.c_str())
                                     .text(0, 41, row.c_str())
                                     .text(0, 49, std::string(14, 'x').c_str())
                                     .frame();
    EXPECT_EQ(p.frame(), expected);
}

TEST(MsgPreviewRender, FourthLineEndsInDotsWhenWordsAreLeft) {
    Preview p;
    // Stored as its first 77 bytes, so "stay" is the word that no longer fits.
    p.screen.addEntry("HARBOUR",
                      "Storm warning for the harbour: gusts above forty knots expected tonight, stay in port");
    const std::string expected = Expected()
                                     .text(0, 0, "Unread: 1")
                                     .text(114, 0, "0s")
                                     .separator()
                                     .text(0, 14, "(D) HARBOUR:")
                                     .text(0, 25, "Storm warning for")
                                     .text(0, 33, "the harbour: gusts")
                                     .text(0, 41, "above forty knots")
                                     .text(0, 49, "expected tonight,...")
                                     .frame();
    EXPECT_EQ(p.frame(), expected);
}

TEST(MsgPreviewRender, NonAsciiCharactersShowAsBlocks) {
    Preview p;
    p.screen.addEntry("M\xC3\xBCller", "Gr\xC3\xBC\xC3\x9F" "e");
    const std::string expected = Expected()
                                     .text(0, 0, "Unread: 1")
                                     .text(114, 0, "0s")
                                     .separator()
                                     .text(0, 14, "(D) M\xDBller:")
                                     .text(0, 25, "Gr\xDB\xDB" "e")
                                     .frame();
    EXPECT_EQ(p.frame(), expected);
}

TEST(MsgPreviewInput, KeysStepLeaveOrAreIgnored) {
    struct Case {
        char key;
        int32_t unreadBefore;
        bool handled;
        int32_t unreadAfter;
        int32_t headAfter;
        bool home;
    };
    // Every case starts with the newest entry at index 0.
    const Case cases[] = {
        {keyEnter, 2, true, 0, 0, true},      {keyBack, 2, true, 2, 0, true},
        {keyRight, 2, true, 1, 31, false},    {keyNext, 2, true, 1, 31, false},
        {keyRight, 1, true, 0, 31, true},     {keyLeft, 2, false, 2, 0, false},
        {keyUp, 2, false, 2, 0, false},       {keyDown, 2, false, 2, 0, false},
        {keyPrev, 2, false, 2, 0, false},     {keyEnterAlt, 2, false, 2, 0, false},
        {'x', 2, false, 2, 0, false},
    };
    for (const Case& c : cases) {
        Preview p;
        p.screen.addEntry("N", "t");
        p.screen.unreadCount = c.unreadBefore;
        EXPECT_EQ(p.screen.handleInput(c.key), c.handled) << "key " << int(uint8_t(c.key));
        EXPECT_EQ(p.screen.unreadCount, c.unreadAfter) << "key " << int(uint8_t(c.key));
        EXPECT_EQ(p.screen.head, c.headAfter) << "key " << int(uint8_t(c.key));
        EXPECT_EQ(p.task.homeRequested, c.home ? 1 : 0) << "key " << int(uint8_t(c.key));
    }
}

TEST(MsgPreviewInput, RightShowsTheOlderEntryThenLeaves) {
    Preview p;
    p.screen.addEntry("OLDER", "first");
    p.screen.addEntry("NEWER", "second");
    p.screen.handleInput(keyRight);
    const std::string expected = Expected()
                                     .text(0, 0, "Unread: 1")
                                     .text(114, 0, "0s")
                                     .separator()
                                     .text(0, 14, "(D) OLDER:")
                                     .text(0, 25, "first")
                                     .frame();
    EXPECT_EQ(p.frame(), expected);
    EXPECT_EQ(p.task.homeRequested, 0);
    p.screen.handleInput(keyRight);
    EXPECT_EQ(p.screen.unreadCount, 0);
    EXPECT_EQ(p.task.homeRequested, 1);
}

TEST(MsgPreviewInput, CountNeverGoesBelowZero) {
    Preview p;
    p.screen.handleInput(keyRight);
    EXPECT_EQ(p.screen.unreadCount, 0);
    EXPECT_EQ(p.task.homeRequested, 1);
}
