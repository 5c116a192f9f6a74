#pragma once

#include "device/display/ClassicFont.h"
#include "device/display/PageGFX.h"

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

// Helpers that read a page buffer back as art rows, so tests compare exact regions.
namespace pixels {

using Rows = std::vector<std::string>;

inline bool lit(const uint8_t* pages, int x, int y) {
    return (pages[(y / 8) * pageBufferWidth + x] >> (y % 8)) & 1;
}

// The rectangle as rows of '#' (lit) and '.' (dark); cells off the panel read as dark.
inline Rows region(const uint8_t* pages, int x, int y, int w, int h) {
    Rows rows;
    for (int row = y; row < y + h; ++row) {
        std::string line;
        for (int column = x; column < x + w; ++column) {
            const bool onPanel = column >= 0 && column < pageBufferWidth && row >= 0 && row < pageBufferHeight;
            line += onPanel && lit(pages, column, row) ? '#' : '.';
        }
        rows.push_back(line);
    }
    return rows;
}

inline int litCount(const uint8_t* pages) {
    int count = 0;
    for (int i = 0; i < pageBufferBytes; ++i) {
        count += std::popcount(pages[i]);
    }
    return count;
}

inline int litCount(const Rows& rows) {
    int count = 0;
    for (const std::string& row : rows) {
        for (char cell : row) {
            count += cell == '#';
        }
    }
    return count;
}

// Glyph c of the font table as 8 rows of 5 cells, each cell scaled to size x size.
inline Rows glyph(uint8_t c, int size = 1) {
    Rows rows;
    for (int row = 0; row < 8; ++row) {
        std::string line;
        for (int column = 0; column < classicFontColumns; ++column) {
            const bool on = (classicFont[c * classicFontColumns + column] >> row) & 1;
            line += std::string(size, on ? '#' : '.');
        }
        for (int repeat = 0; repeat < size; ++repeat) {
            rows.push_back(line);
        }
    }
    return rows;
}

// The 6x8 text cell of glyph c at size 1: the glyph and its blank spacing column.
inline Rows cell(uint8_t c) {
    Rows rows = glyph(c);
    for (std::string& row : rows) {
        row += '.';
    }
    return rows;
}

// Columns [from, to) of every row.
inline Rows columns(const Rows& rows, size_t from, size_t to) {
    Rows cut;
    for (const std::string& row : rows) {
        cut.push_back(row.substr(from, to - from));
    }
    return cut;
}

}  // namespace pixels
