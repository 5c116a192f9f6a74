#include "image/FrameDiff.h"

#include "image/Png.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int frameWidth = 128;
constexpr int frameHeight = 64;

bool lit(const uint8_t* frame, int x, int y) { return (frame[(y / 8) * frameWidth + x] >> (y % 8)) & 1; }

struct Colour {
    uint8_t r, g, b;
};

constexpr Colour changed{255, 32, 32};
constexpr Colour dimLit{96, 96, 96};
constexpr Colour dark{0, 0, 0};

}  // namespace

FrameMismatch findMismatch(const uint8_t* expected, const uint8_t* actual) {
    FrameMismatch difference;
    difference.left = frameWidth;
    difference.top = frameHeight;
    difference.right = -1;
    difference.bottom = -1;
    for (int y = 0; y < frameHeight; ++y) {
        for (int x = 0; x < frameWidth; ++x) {
            if (lit(expected, x, y) == lit(actual, x, y)) continue;
            ++difference.pixels;
            difference.left = std::min(difference.left, x);
            difference.top = std::min(difference.top, y);
            difference.right = std::max(difference.right, x);
            difference.bottom = std::max(difference.bottom, y);
        }
    }
    if (difference.pixels == 0) difference = FrameMismatch{};
    return difference;
}

bool writeDiffPng(const uint8_t* expected, const uint8_t* actual, const std::string& path, int factor) {
    if (factor < 1 || factor > 12) return false;
    const int width = frameWidth * factor;
    const int height = frameHeight * factor;
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int fx = x / factor, fy = y / factor;
            const bool isLit = lit(actual, fx, fy);
            const Colour colour = isLit != lit(expected, fx, fy) ? changed : isLit ? dimLit : dark;
            uint8_t* pixel = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            pixel[0] = colour.r;
            pixel[1] = colour.g;
            pixel[2] = colour.b;
        }
    }
    return writeRgbPng(rgb.data(), width, height, path, Durability::Regenerated);
}
