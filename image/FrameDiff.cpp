#include "image/FrameDiff.h"

#include "frame/Frame.h"
#include "image/Png.h"

#include <vector>

namespace {

using frame::lit;

struct Colour {
    uint8_t r, g, b;
};

constexpr Colour changed{255, 32, 32};
constexpr Colour dimLit{96, 96, 96};
constexpr Colour dark{0, 0, 0};

}  // namespace

FrameMismatch findMismatch(const uint8_t* expected, const uint8_t* actual) {
    const frame::Difference difference = frame::difference(expected, actual);
    if (difference.pixels() == 0) return FrameMismatch{};
    return {difference.pixels(), difference.left, difference.top, difference.right, difference.bottom};
}

bool writeDiffPng(const uint8_t* expected, const uint8_t* actual, const std::string& path, int factor) {
    if (factor < 1 || factor > 12) return false;
    const int width = frame::width * factor;
    const int height = frame::height * factor;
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
