#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "frame/Frame.h"
#include "image/FrameDiff.h"

namespace {

using Pixel = std::pair<int, int>;

frame::Frame litAt(const std::vector<Pixel>& pixels) {
    frame::Frame result{};
    for (const auto& [x, y] : pixels) frame::light(result.data(), x, y);
    return result;
}

// The difference counted pixel by pixel, to hold the byte-wise count against.
frame::Difference pixelByPixel(const uint8_t* before, const uint8_t* after) {
    frame::Difference result;
    for (int y = 0; y < frame::height; ++y) {
        for (int x = 0; x < frame::width; ++x) {
            const bool was = frame::lit(before, x, y), is = frame::lit(after, x, y);
            if (was == is) continue;
            (is ? result.appeared : result.disappeared) += 1;
            result.left = std::min(result.left, x);
            result.top = std::min(result.top, y);
            result.right = std::max(result.right, x);
            result.bottom = std::max(result.bottom, y);
        }
    }
    return result;
}

void expectSame(const frame::Difference& got, const frame::Difference& want, const char* what) {
    EXPECT_EQ(got.appeared, want.appeared) << what;
    EXPECT_EQ(got.disappeared, want.disappeared) << what;
    EXPECT_EQ(got.left, want.left) << what;
    EXPECT_EQ(got.top, want.top) << what;
    EXPECT_EQ(got.right, want.right) << what;
    EXPECT_EQ(got.bottom, want.bottom) << what;
}

}  // namespace

TEST(FrameRule, PixelsLandOnTheirPageBitAndReadBack) {
    struct Case {
        int x, y, byte;
        uint8_t mask;
    };
    const Case cases[] = {{0, 0, 0, 0x01}, {0, 7, 0, 0x80}, {0, 8, 128, 0x01}, {127, 63, 1023, 0x80}, {5, 13, 133, 0x20}};
    for (const Case& c : cases) {
        const frame::Frame frame = litAt({{c.x, c.y}});
        frame::Frame expected{};
        expected[c.byte] = c.mask;
        EXPECT_EQ(frame, expected) << c.x << ", " << c.y;
        EXPECT_TRUE(frame::lit(frame.data(), c.x, c.y)) << c.x << ", " << c.y;
        EXPECT_EQ(std::count(frame.begin(), frame.end(), 0), frame::bytes - 1) << c.x << ", " << c.y;
    }
}

TEST(FrameDifference, CountsAndBoxesTheChangedPixels) {
    struct Case {
        const char* what;
        std::vector<Pixel> before, after;
        frame::Difference want;
    };
    const Case cases[] = {
        {"the same frame", {{3, 3}}, {{3, 3}}, {}},
        {"one pixel lit in the corner", {}, {{0, 0}}, {1, 0, 0, 0, 0, 0}},
        {"one pixel gone dark in the far corner", {{127, 63}}, {}, {0, 1, 127, 63, 127, 63}},
        {"a page's first and last rows in one byte", {}, {{9, 16}, {9, 23}}, {2, 0, 9, 16, 9, 23}},
        {"one moved pixel across pages", {{2, 7}}, {{100, 40}}, {1, 1, 2, 7, 100, 40}},
    };
    for (const Case& c : cases) {
        const frame::Frame before = litAt(c.before), after = litAt(c.after);
        expectSame(frame::difference(before.data(), after.data()), c.want, c.what);
    }
}

TEST(FrameDifference, AgreesWithAPixelByPixelCountOnRandomFrames) {
    std::mt19937 random(32);
    for (int round = 0; round < 50; ++round) {
        frame::Frame before{}, after{};
        for (auto& byte : before) byte = uint8_t(random());
        after = before;
        // A few changed bytes, so the box is not always the whole panel.
        for (int k = 0, changes = int(random() % 6); k < changes; ++k) after[random() % frame::bytes] ^= uint8_t(random());
        expectSame(frame::difference(before.data(), after.data()), pixelByPixel(before.data(), after.data()), "random");
    }
}

TEST(FrameDifference, ASnapshotMismatchIsAllZeroWhenNothingDiffers) {
    const frame::Frame frame = litAt({{1, 1}, {60, 30}});
    const FrameMismatch same = findMismatch(frame.data(), frame.data());
    EXPECT_EQ(same.pixels, 0);
    EXPECT_EQ(same.left | same.top | same.right | same.bottom, 0);

    const FrameMismatch moved = findMismatch(frame.data(), litAt({{1, 1}, {61, 31}}).data());
    EXPECT_EQ(moved.pixels, 2);
    EXPECT_EQ(std::vector<int>({moved.left, moved.top, moved.right, moved.bottom}), std::vector<int>({60, 30, 61, 31}));
}
