#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A text as the device draws it, cut to the box of its lit pixels, and the search for it in a frame.
namespace scenario {

struct TextPattern {
    std::string text;
    int size = 1;
    std::optional<std::pair<int, int>> at;  // the text cursor it must be drawn at; anywhere when empty
    int offsetX = 0;                        // the lit box relative to the text cursor
    int offsetY = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> lit;  // width x height, row by row, 1 for a lit pixel
};

struct PatternResult {
    TextPattern pattern;
    std::string error;  // empty when the pattern is usable
};

// Draws text in one row with the device's own text drawing (German letters as on the panel).
PatternResult drawPattern(const std::string& text, int size, std::optional<std::pair<int, int>> at);

// True when the frame shows the pattern, lit on dark or dark on lit (a selected, inverted row).
bool appears(const TextPattern& pattern, const uint8_t* frame);
// Where it shows it first (top to bottom, left to right): the text cursor it is drawn at.
std::optional<std::pair<int, int>> findPattern(const TextPattern& pattern, const uint8_t* frame);

}  // namespace scenario
