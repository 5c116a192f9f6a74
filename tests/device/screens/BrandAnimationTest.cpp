#include "device/display/DesktopDisplay.h"
#include "device/screens/BrandAnimation.h"
#include "tests/support/PixelRegion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The lion as the brand sheet gives it, row by row, most significant bit leftmost.
constexpr uint32_t lionRows[40] = {
    0x00000200, 0x00006600, 0x00003E00, 0x003E0C00, 0x007F8700, 0x007FE7C0, 0x007FF380, 0x00CFF100,
    0x0087F800, 0x00E7FC00, 0x03E7FF00, 0x0FF3FF80, 0x1FF3FF80, 0x7E30FFC0, 0xFF71FFC0, 0xFFF3FFE0,
    0xFFF3FFF0, 0xFFE7FFE0, 0xFFE7FFC0, 0x3FE7FF00, 0x0FCFFC00, 0x078FF800, 0x4F1FE100, 0x7E3FC300,
    0x7C7F0700, 0x78FF1F00, 0x71FF3F00, 0x23FF7E00, 0x07FFFC00, 0x0FFFFC00, 0x1FFFF800, 0x3FFFF000,
    0x3FFFE000, 0x3BFF8000, 0x13FF0000, 0x01FC0000, 0x01F00000, 0x01E00000, 0x00800000, 0x00000000,
};
constexpr int lionLeft = 34;
constexpr int lionTop = 7;

// The three radio arcs, columns 24..32, rows 13..41.
const std::vector<std::string> arcsArt = {
    "..#......", "..#......", "..#......", "..#..#...", ".#...#...", ".#...#...", ".#..#...#", ".#..#...#",
    ".#..#..#.", ".#..#..#.", "#...#..#.", "#..#...#.", "#..#..#..", "#..#..#..", "#..#..#..", "#..#..#..",
    "#..#..#..", "#..#...#.", "#...#..#.", ".#..#..#.", ".#..#..#.", ".#..#...#", ".#..#...#", ".#...#...",
    ".#...#...", "..#..#...", "..#......", "..#......", "..#......",
};

struct Frame {
    DesktopDisplay display;
    explicit Frame(uint16_t t) {
        display.startFrame(0);
        EXPECT_TRUE(varnel::render(display, t));
    }
    const uint8_t* pages() const { return display.pixels; }
    bool operator==(const Frame& other) const {
        return std::memcmp(display.pixels, other.display.pixels, sizeof display.pixels) == 0;
    }
};

int litInLionRow(const Frame& f, int row) { return pixel_art::litCount(f.pages(), lionLeft, lionTop + row, 32, 1); }
int lionRowSize(int row) { return std::popcount(lionRows[row]); }
int lowestLitLionRow(const Frame& f) {
    for (int row = 39; row >= 0; --row) {
        if (litInLionRow(f, row) > 0) return row;
    }
    return -1;
}

}  // namespace

TEST(BrandAnimation, FinalFrameShowsEveryElementInPlace) {
    Frame frame(1800);
    DesktopDisplay expected;
    expected.startFrame(0);
    for (int row = 0; row < 40; ++row) {
        for (int col = 0; col < 32; ++col) {
            if (lionRows[row] & (0x80000000u >> col)) pixel_art::plot(expected.pixels, lionLeft + col, lionTop + row);
        }
    }
    pixel_art::plotArt(expected.pixels, 24, 13, arcsArt);
    expected.setTextSize(2);
    expected.setCursor(0, 22);
    expected.print("VN");
    expected.setCursor(66, 22);
    expected.print("Alert");
    expected.setTextSize(1);
    expected.setCursor(40, 55);
    expected.print("Norrvale");
    EXPECT_EQ(pixel_art::region(frame.pages(), 0, 0, 128, 64), pixel_art::region(expected.pixels, 0, 0, 128, 64));
    EXPECT_EQ(frame.display.color, 1);
    EXPECT_EQ(frame.display.textSize, 1);
    EXPECT_EQ(frame.display.textOverflowCount, 0u);
}

TEST(BrandAnimation, FinalFrameHoldsFrom1800ms) {
    const Frame finalFrame(1800);
    for (uint16_t t : {1899, 2000, 2499, 2500, 5000, 65535}) {
        EXPECT_TRUE(Frame(t) == finalFrame) << "t " << t;
    }
    EXPECT_FALSE(Frame(1799) == finalFrame);
}

TEST(BrandAnimation, DarkBelow100ms) {
    for (uint16_t t : {0, 1, 99}) {
        EXPECT_EQ(pixel_art::litCount(Frame(t).pages(), 0, 0, 128, 64), 0) << "t " << t;
    }
}

TEST(BrandAnimation, FirstStepDrawsTheOutlineOfRowEight) {
    const Frame frame(100);
    // Lion row 8 has pixels at columns 8 and 13..20; 14..19 lie inside the body.
    DesktopDisplay expected;
    expected.startFrame(0);
    for (int col : {8, 13, 20}) pixel_art::plot(expected.pixels, lionLeft + col, lionTop + 8);
    EXPECT_EQ(pixel_art::region(frame.pages(), 0, 0, 128, 64), pixel_art::region(expected.pixels, 0, 0, 128, 64));
}

TEST(BrandAnimation, OutlineGrowsDownwardThenTheBodyFills) {
    struct Case {
        uint16_t t;
        int lowestRow;  // lowest lion row with any pixel drawn
        int fullRow;    // lowest row drawn completely, -1 if none
    };
    const Case cases[] = {
        {100, 8, -1},  {199, 8, -1},  {200, 16, -1}, {300, 24, -1}, {400, 32, -1}, {499, 32, -1},
        {500, 38, 8},  {600, 38, 14}, {700, 38, 20}, {800, 38, 27}, {900, 38, 33}, {999, 38, 33},
    };
    for (const Case& c : cases) {
        const Frame frame(c.t);
        EXPECT_EQ(lowestLitLionRow(frame), c.lowestRow) << "t " << c.t;
        for (int row = 0; row < 8; ++row) EXPECT_EQ(litInLionRow(frame, row), 0) << "t " << c.t << " row " << row;
        if (c.fullRow < 0) {
            EXPECT_LT(litInLionRow(frame, c.lowestRow), lionRowSize(c.lowestRow)) << "t " << c.t;
        } else {
            for (int row = 8; row <= c.fullRow; ++row) {
                EXPECT_EQ(litInLionRow(frame, row), lionRowSize(row)) << "t " << c.t << " row " << row;
            }
            EXPECT_LT(litInLionRow(frame, c.fullRow + 1), lionRowSize(c.fullRow + 1)) << "t " << c.t;
        }
    }
}

TEST(BrandAnimation, ElementsAppearOnTheirTimeline) {
    struct Case {
        uint16_t t;
        bool top;  // lion rows 0..7
        bool vn;
        bool alert;
        int arcs;
        bool community;
    };
    const Case cases[] = {
        {699, false, false, false, 0, false}, {700, false, true, false, 0, false},
        {999, false, true, false, 0, false},  {1000, false, true, true, 0, false},
        {1099, false, true, true, 0, false},  {1100, true, true, true, 0, false},
        {1200, true, true, true, 1, false},   {1399, true, true, true, 1, false},
        {1400, true, true, true, 2, false},   {1500, false, true, true, 2, false},
        {1550, false, true, true, 2, false},  {1600, true, true, true, 3, false},
        {1799, true, true, true, 3, false},   {1800, true, true, true, 3, true},
    };
    struct Arc {
        int left;
        int top;
        int height;
    };
    const Arc arcs[] = {{30, 19, 17}, {27, 16, 23}, {24, 13, 29}};
    for (const Case& c : cases) {
        const Frame frame(c.t);
        const uint8_t* p = frame.pages();
        SCOPED_TRACE(testing::Message() << "t " << c.t);
        EXPECT_EQ(pixel_art::litCount(p, lionLeft, lionTop, 32, 8) > 0, c.top);
        EXPECT_EQ(pixel_art::litCount(p, 0, 22, 24, 16) > 0, c.vn);
        EXPECT_EQ(pixel_art::litCount(p, 66, 22, 62, 16) > 0, c.alert);
        for (int i = 0; i < 3; ++i) {
            const int expected = i < c.arcs ? arcs[i].height : 0;
            EXPECT_EQ(pixel_art::litCount(p, arcs[i].left, arcs[i].top, 3, arcs[i].height), expected) << "arc " << i;
        }
        EXPECT_EQ(pixel_art::litCount(p, 0, 55, 128, 9) > 0, c.community);
        if (c.t >= 1000) {
            for (int row = 8; row < 40; ++row) EXPECT_EQ(litInLionRow(frame, row), lionRowSize(row)) << "row " << row;
        }
    }
}

TEST(BrandAnimation, GapsStayDarkBetweenWordArcsAndLion) {
    const Frame frame(1800);
    for (int x : {23, 33}) EXPECT_EQ(pixel_art::litCount(frame.pages(), x, 0, 1, 64), 0) << "column " << x;
}
