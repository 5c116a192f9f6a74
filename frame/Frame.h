#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

// The panel's frame as the SSD1306 holds it, and the one place its bit rule is written: pixel
// (x, y) is bit y % 8 of byte (y / 8) * 128 + x, and a set bit is lit. The device draws into it,
// the pictures, exports, text patterns and front ends read it, all through this header.
namespace frame {

inline constexpr int width = 128;
inline constexpr int height = 64;
inline constexpr int bytes = width * height / 8;

// A frame of its own: copied and compared as a value.
using Frame = std::array<uint8_t, bytes>;

constexpr int byteIndex(int x, int y) { return (y / 8) * width + x; }
constexpr uint8_t bitMask(int y) { return static_cast<uint8_t>(1u << (y % 8)); }

constexpr bool lit(const uint8_t* frame, int x, int y) { return (frame[byteIndex(x, y)] & bitMask(y)) != 0; }
constexpr void light(uint8_t* frame, int x, int y) { frame[byteIndex(x, y)] |= bitMask(y); }

inline Frame copyOf(const uint8_t* source) {
    Frame copy;
    std::copy(source, source + bytes, copy.begin());
    return copy;
}

// How a frame differs from an earlier one: the pixels lit since and gone dark since, and the box
// around them all (inclusive; meaningful when any differ).
struct Difference {
    int appeared = 0;
    int disappeared = 0;
    int left = width, top = height, right = -1, bottom = -1;
    int pixels() const { return appeared + disappeared; }
};

// A byte at a time: eight rows of a column are one byte, so the count and the box need no pixel loop.
inline Difference difference(const uint8_t* before, const uint8_t* after) {
    Difference result;
    for (int i = 0; i < bytes; ++i) {
        const uint8_t changed = before[i] ^ after[i];
        if (changed == 0) continue;
        result.appeared += std::popcount(static_cast<uint8_t>(changed & after[i]));
        result.disappeared += std::popcount(static_cast<uint8_t>(changed & before[i]));
        const int x = i % width;
        const int page = i / width;
        result.left = std::min(result.left, x);
        result.right = std::max(result.right, x);
        result.top = std::min(result.top, page * 8 + std::countr_zero(changed));
        result.bottom = std::max(result.bottom, page * 8 + 7 - std::countl_zero(changed));
    }
    return result;
}

}  // namespace frame
