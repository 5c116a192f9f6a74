#pragma once

#include "device/display/DesktopDisplay.h"

#include <array>
#include <string>
#include <vector>

// Expected frames built from plain prints, to compare with what a text helper drew.
namespace text_frames {

using Frame = std::array<uint8_t, pageBufferBytes>;

struct Line {
    int x;
    int y;
    std::string text;
};

inline Frame frameOf(const DesktopDisplay& display) {
    Frame frame;
    std::copy(std::begin(display.pixels), std::end(display.pixels), frame.begin());
    return frame;
}

inline Frame printed(const std::vector<Line>& lines, int size = 1) {
    DesktopDisplay display;
    display.startFrame(0);
    display.setTextSize(size);
    for (const Line& line : lines) {
        display.setCursor(line.x, line.y);
        display.print(line.text.c_str());
    }
    return frameOf(display);
}

}  // namespace text_frames
