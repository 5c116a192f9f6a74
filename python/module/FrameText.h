#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The text a frame shows, read back with the device's own font: every cell of the classic font's
// glyphs that the device's text drawing uses (printable ASCII and the German letters), lit on dark
// or dark on lit, at text size 1 and 2.
namespace frame_text {

struct Row {
    std::string text;  // UTF-8
    int x = 0;         // the text cursor it was drawn at
    int y = 0;
    int size = 1;
    bool inverted = false;  // dark on lit, as a selected row
};

// The rows of text, top to bottom and left to right; a row holds at least one letter or digit, and
// the single or double blank cells between its words.
std::vector<Row> rows(const uint8_t* frame);

}  // namespace frame_text
