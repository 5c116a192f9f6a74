#include "image/FrameExport.h"

#include "frame/Frame.h"

#include <cstdio>

namespace {

constexpr int panelWidth = frame::width;
constexpr int panelHeight = frame::height;
constexpr int frameBytes = frame::bytes;
constexpr int rowBytes = panelWidth / 8;

using frame::lit;

// Comma-separated hex bytes, perLine to a line, each line opened by indent; no comma after the last.
std::string byteList(const std::string& bytes, int perLine, const char* indent, const char* digits) {
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % perLine == 0) text += indent;
        char hex[8];
        std::snprintf(hex, sizeof hex, digits, unsigned(uint8_t(bytes[i])));
        text += hex;
        if (i + 1 < bytes.size()) text += (i + 1) % perLine == 0 ? ",\n" : ", ";
    }
    return text + "\n";
}

std::string cArray(const std::string& bytes, const std::string& name, const char* order) {
    return "// " + name + ": 128 x 64 pixels, 1024 bytes, " + order + ", 1 = lit pixel\n" +
           "static const unsigned char " + name + "[1024] = {\n" + byteList(bytes, 16, "    ", "0x%02X") + "};\n";
}

std::string xbm(const uint8_t* frame, const std::string& name) {
    // The layout X itself writes: twelve bytes to a line, lower-case hex.
    return "#define " + name + "_width 128\n#define " + name + "_height 64\nstatic unsigned char " + name +
           "_bits[] = {\n" + byteList(frameRows(frame, false), 12, "   ", "0x%02x") + "};\n";
}

std::string pbm(const uint8_t* frame) {
    // In a portable bitmap a set bit is black, so the dark pixels carry the ones.
    std::string pixels = frameRows(frame, true);
    for (char& byte : pixels) byte = char(~uint8_t(byte));
    return "P4\n128 64\n" + pixels;
}

} // namespace

std::string frameRows(const uint8_t* frame, bool msbLeft) {
    std::string rows(frameBytes, '\0');
    for (int y = 0; y < panelHeight; ++y) {
        for (int x = 0; x < panelWidth; ++x) {
            if (!lit(frame, x, y)) continue;
            const int bit = msbLeft ? 7 - x % 8 : x % 8;
            rows[y * rowBytes + x / 8] = char(uint8_t(rows[y * rowBytes + x / 8]) | (1u << bit));
        }
    }
    return rows;
}

std::string exportFrame(const uint8_t* frame, FrameFormat format, const std::string& name) {
    switch (format) {
    case FrameFormat::CPages:
        return cArray(std::string(reinterpret_cast<const char*>(frame), frameBytes), name,
                      "page order (8 pages of 8 rows, one byte per column, bit 0 the top row)");
    case FrameFormat::CRowsMsb:
        return cArray(frameRows(frame, true), name, "row order (16 bytes per row, most significant bit leftmost)");
    case FrameFormat::CRowsLsb:
        return cArray(frameRows(frame, false), name, "row order (16 bytes per row, least significant bit leftmost)");
    case FrameFormat::Xbm:
        return xbm(frame, name);
    case FrameFormat::Pbm:
        return pbm(frame);
    }
    return {};
}
