#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Pixel helpers for tests: a rectangle of the page buffer as '#'/'.' rows, and art drawn back into one.
namespace pixel_art {

inline bool lit(const uint8_t* pages, int x, int y) {
    if (x < 0 || x >= 128 || y < 0 || y >= 64) return false;
    return (pages[(y / 8) * 128 + x] >> (y % 8)) & 1;
}

// Rows top to bottom, one '\n' after each, so a failed comparison prints as a picture.
inline std::string region(const uint8_t* pages, int x, int y, int w, int h) {
    std::string out;
    for (int row = y; row < y + h; ++row) {
        for (int col = x; col < x + w; ++col) out += lit(pages, col, row) ? '#' : '.';
        out += '\n';
    }
    return out;
}

inline std::string art(const std::vector<std::string>& rows) {
    std::string out;
    for (const std::string& row : rows) out += row + '\n';
    return out;
}

inline void plot(uint8_t* pages, int x, int y) {
    if (x < 0 || x >= 128 || y < 0 || y >= 64) return;
    pages[(y / 8) * 128 + x] |= static_cast<uint8_t>(1 << (y % 8));
}

// Lights every '#' of the art with its top-left corner at (x, y).
inline void plotArt(uint8_t* pages, int x, int y, const std::vector<std::string>& rows) {
    for (size_t row = 0; row < rows.size(); ++row) {
        for (size_t col = 0; col < rows[row].size(); ++col) {
            if (rows[row][col] == '#') plot(pages, x + static_cast<int>(col), y + static_cast<int>(row));
        }
    }
}

inline int litCount(const uint8_t* pages, int x, int y, int w, int h) {
    int count = 0;
    for (int row = y; row < y + h; ++row) {
        for (int col = x; col < x + w; ++col) count += lit(pages, col, row);
    }
    return count;
}

}  // namespace pixel_art
