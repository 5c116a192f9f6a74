#include "scenario/TextPattern.h"

#include "device/display/DesktopDisplay.h"
#include "device/display/TextRows.h"
#include "frame/Frame.h"

#include <algorithm>
#include <array>

namespace scenario {

namespace {

constexpr int panelWidth = frame::width;
constexpr int panelHeight = frame::height;
constexpr int cellWidth = 6;

size_t characters(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

using Pixels = std::array<uint8_t, panelWidth * panelHeight>;

Pixels unpack(const uint8_t* frame) {
    Pixels pixels{};
    for (int y = 0; y < panelHeight; ++y) {
        for (int x = 0; x < panelWidth; ++x) pixels[y * panelWidth + x] = frame::lit(frame, x, y);
    }
    return pixels;
}

bool matchesAt(const TextPattern& pattern, const Pixels& pixels, int left, int top) {
    // The first pixel decides the polarity; every other pixel must agree with it.
    const uint8_t flip = pixels[top * panelWidth + left] ^ pattern.lit[0];
    for (int y = 0; y < pattern.height; ++y) {
        const uint8_t* row = &pixels[(top + y) * panelWidth + left];
        const uint8_t* want = &pattern.lit[y * pattern.width];
        for (int x = 0; x < pattern.width; ++x) {
            if ((row[x] ^ flip) != want[x]) return false;
        }
    }
    return true;
}

}  // namespace

PatternResult drawPattern(const std::string& text, int size, std::optional<std::pair<int, int>> at) {
    PatternResult result;
    TextPattern& pattern = result.pattern;
    pattern.text = text;
    pattern.size = size;
    pattern.at = at;
    const size_t fit = panelWidth / (cellWidth * size);
    if (text.find_first_of("\r\n") != std::string::npos) {
        result.error = "text must be one row, without line breaks";
        return result;
    }
    if (characters(text) > fit) {
        result.error = "text has " + std::to_string(characters(text)) + " characters; a row holds " +
                       std::to_string(fit) + " at size " + std::to_string(size);
        return result;
    }
    // A character the font lacks is drawn as '?', so the search would look for question marks.
    if (const char* missing = kibbus::firstMissingGlyph(text.c_str())) {
        size_t length = 1;
        while (missing[length] != '\0' && (static_cast<unsigned char>(missing[length]) & 0xC0) == 0x80) ++length;
        result.error = "the device font cannot draw \"" + std::string(missing, length) +
                       "\"; it draws printable ASCII and \u00e4 \u00f6 \u00fc \u00df (the panel shows ? for the rest)";
        return result;
    }
    DesktopDisplay scratch;
    scratch.startFrame(0);
    scratch.setTextSize(size);
    kibbus::oledLine(scratch, 0, 0, text.c_str(), 0, kibbus::rowChars);

    // The box around the drawn pixels is where they differ from a dark frame.
    const auto [drawn, gone, left, top, right, bottom] = frame::difference(frame::Frame{}.data(), scratch.pixels);
    if (right < 0) {
        result.error = "text draws no pixels";
        return result;
    }
    pattern.offsetX = left;
    pattern.offsetY = top;
    pattern.width = right - left + 1;
    pattern.height = bottom - top + 1;
    pattern.lit.resize(static_cast<size_t>(pattern.width) * pattern.height);
    for (int y = 0; y < pattern.height; ++y) {
        for (int x = 0; x < pattern.width; ++x) {
            pattern.lit[y * pattern.width + x] = frame::lit(scratch.pixels, left + x, top + y);
        }
    }
    return result;
}

std::optional<std::pair<int, int>> findPattern(const TextPattern& pattern, const uint8_t* frame) {
    if (pattern.lit.empty()) return std::nullopt;
    const Pixels pixels = unpack(frame);
    const auto cursor = [&pattern](int left, int top) { return std::pair{left - pattern.offsetX, top - pattern.offsetY}; };
    if (pattern.at) {
        const int left = pattern.at->first + pattern.offsetX;
        const int top = pattern.at->second + pattern.offsetY;
        if (left < 0 || top < 0 || left + pattern.width > panelWidth || top + pattern.height > panelHeight) {
            return std::nullopt;
        }
        if (matchesAt(pattern, pixels, left, top)) return cursor(left, top);
        return std::nullopt;
    }
    for (int top = 0; top + pattern.height <= panelHeight; ++top) {
        for (int left = 0; left + pattern.width <= panelWidth; ++left) {
            if (matchesAt(pattern, pixels, left, top)) return cursor(left, top);
        }
    }
    return std::nullopt;
}

bool appears(const TextPattern& pattern, const uint8_t* frame) { return findPattern(pattern, frame).has_value(); }

}  // namespace scenario
