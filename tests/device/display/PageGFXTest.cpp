#include "device/display/PageGFX.h"

#include "tests/device/display/Pixels.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Pages = std::array<uint8_t, pageBufferBytes>;

TEST(PageGFXPixel, LandsInItsPageByteAndBit) {
    struct Case {
        int16_t x, y;
        int byte, bit;
    };
    const Case cases[] = {{0, 0, 0, 0}, {127, 0, 127, 0}, {5, 10, 133, 2}, {127, 63, 1023, 7}, {0, 8, 128, 0}};
    for (const Case& c : cases) {
        Pages pages{};
        PageGFX gfx(pages.data());
        gfx.drawPixel(c.x, c.y, 1);
        Pages expected{};
        expected[c.byte] = static_cast<uint8_t>(1u << c.bit);
        EXPECT_EQ(pages, expected) << "pixel (" << c.x << ", " << c.y << ")";
    }
}

TEST(PageGFXPixel, OffPanelChangesNothing) {
    const int16_t outside[][2] = {{128, 0}, {0, 64}, {-1, 0}, {0, -1}, {-32768, 5}, {5, 32767}, {32767, -32768}};
    for (const auto& xy : outside) {
        Pages pages{};
        PageGFX gfx(pages.data());
        gfx.drawPixel(xy[0], xy[1], 1);
        gfx.drawPixel(xy[0], xy[1], 2);
        EXPECT_EQ(pages, Pages{}) << "pixel (" << xy[0] << ", " << xy[1] << ")";
    }
}

TEST(PageGFXPixel, ColourZeroClearsOneSetsOthersToggle) {
    struct Case {
        bool litBefore;
        uint16_t color;
        bool litAfter;
    };
    const Case cases[] = {{false, 0, false}, {true, 0, false}, {false, 1, true}, {true, 1, true},
                          {true, 2, false},  {false, 2, true}, {true, 0xFFFF, false}};
    for (const Case& c : cases) {
        Pages pages{};
        PageGFX gfx(pages.data());
        gfx.drawPixel(3, 9, c.litBefore ? 1 : 0);
        gfx.drawPixel(3, 9, c.color);
        EXPECT_EQ(pixels::lit(pages.data(), 3, 9), c.litAfter) << "before " << c.litBefore << " colour " << c.color;
        EXPECT_EQ(pixels::litCount(pages.data()), c.litAfter ? 1 : 0);
    }
}

TEST(PageGFXPixel, InvertingTwiceRestores) {
    Pages pages{};
    PageGFX gfx(pages.data());
    gfx.fillRect(0, 0, 10, 10, 1);
    const Pages before = pages;
    gfx.fillRect(4, 4, 20, 20, 2);
    EXPECT_NE(pages, before);
    gfx.fillRect(4, 4, 20, 20, 2);
    EXPECT_EQ(pages, before);
}

TEST(PageGFXPixel, NullBufferAcceptsEveryDrawingCall) {
    PageGFX gfx(nullptr);
    const uint8_t bits[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    gfx.drawPixel(0, 0, 1);
    gfx.fillRect(0, 0, 128, 64, 1);
    gfx.drawRect(0, 0, 128, 64, 2);
    gfx.drawBitmap(0, 0, bits, 8, 8, 1);
    gfx.setTextSize(3);
    gfx.write('A');
    EXPECT_EQ(gfx.cursorX(), 18);
}

}  // namespace
