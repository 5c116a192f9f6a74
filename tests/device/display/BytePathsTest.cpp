#include "device/display/PageGFX.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The same page layout, drawn only through drawPixel: what every byte-wide path must match.
class PixelByPixel final : public ClassicGFX {
public:
    std::array<uint8_t, pageBufferBytes> pages{};
    PixelByPixel() : ClassicGFX(pageBufferWidth, pageBufferHeight) {}
    void drawPixel(int16_t x, int16_t y, uint16_t color) override {
        if (x < 0 || x >= pageBufferWidth || y < 0 || y >= pageBufferHeight) return;
        uint8_t& cell = pages[(y / 8) * pageBufferWidth + x];
        const uint8_t mask = static_cast<uint8_t>(1u << (y % 8));
        cell = color == 0 ? cell & ~mask : color == 1 ? cell | mask : cell ^ mask;
    }
};

// A small fixed generator, so a failure names a case that replays.
struct Lcg {
    uint32_t state;
    int32_t next(int32_t from, int32_t to) {
        state = state * 1664525u + 1013904223u;
        return from + static_cast<int32_t>((state >> 8) % static_cast<uint32_t>(to - from + 1));
    }
};

// Random fills, rectangles, glyphs and bitmaps at every size and colour, many across an edge,
// on top of a busy background so that clearing and inverting show.
TEST(BytePaths, DrawExactlyAsPixelByPixel) {
    static const uint8_t bitmap[] = {0xF0, 0x0F, 0xA5, 0x5A, 0x81, 0x7E, 0xFF, 0x00, 0x3C, 0xC3,
                                     0x18, 0x24, 0x42, 0x99, 0x66, 0x01, 0x80, 0x55, 0xAA, 0xE7};
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        Lcg random{seed};
        std::array<uint8_t, pageBufferBytes> start{};
        for (uint8_t& byte : start) byte = static_cast<uint8_t>(random.next(0, 255));
        PixelByPixel reference;
        reference.pages = start;
        std::array<uint8_t, pageBufferBytes> pages = start;
        PageGFX fast(pages.data());
        for (ClassicGFX* gfx : {static_cast<ClassicGFX*>(&reference), static_cast<ClassicGFX*>(&fast)}) {
            Lcg steps{seed * 7919u};
            for (int i = 0; i < 12; ++i) {
                const auto x = static_cast<int16_t>(steps.next(-20, 140));
                const auto y = static_cast<int16_t>(steps.next(-20, 75));
                const auto w = static_cast<int16_t>(steps.next(-2, 40));
                const auto h = static_cast<int16_t>(steps.next(-2, 30));
                const auto color = static_cast<uint16_t>(steps.next(0, 2));
                const auto background = static_cast<uint16_t>(steps.next(0, 2));
                const auto size = static_cast<uint8_t>(steps.next(1, 3));
                const auto glyph = static_cast<uint8_t>(steps.next(0, 255));
                switch (steps.next(0, 3)) {
                case 0: gfx->fillRect(x, y, w, h, color); break;
                case 1: gfx->drawRect(x, y, w, h, color); break;
                case 2: gfx->drawChar(x, y, glyph, color, background, size); break;
                default: gfx->drawBitmap(x, y, bitmap, 16, 10, color); break;
                }
            }
        }
        ASSERT_EQ(0, std::memcmp(pages.data(), reference.pages.data(), pageBufferBytes)) << "seed " << seed;
    }
}

}  // namespace
