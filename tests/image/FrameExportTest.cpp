#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

#include "device/display/DesktopDisplay.h"
#include "device/screens/BrandAnimation.h"
#include "image/FrameExport.h"
#include "tests/image/PngTestFiles.h"

namespace {

// The finished brand picture: lion, arcs and lettering, lit pixels in every page.
Frame brandFrame() {
    DesktopDisplay display;
    display.startFrame(0);
    varnel::render(display, 2500);
    Frame frame;
    std::memcpy(frame.data(), display.pixels, frame.size());
    return frame;
}

void light(Frame& frame, int x, int y) { frame[(y / 8) * 128 + x] |= uint8_t(1u << (y % 8)); }

// Every 0x.. number after the opening brace up to the closing one, as bytes.
std::string hexBytes(const std::string& text) {
    const size_t open = text.find('{');
    const size_t close = text.find('}', open);
    if (open == std::string::npos || close == std::string::npos) return {};
    std::string bytes;
    const std::string body = text.substr(open + 1, close - open - 1);
    static const std::regex number("0x([0-9A-Fa-f]{2})");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), number); it != std::sregex_iterator(); ++it)
        bytes += char(std::stoi((*it)[1].str(), nullptr, 16));
    return bytes;
}

// Back to the page frame from 16-byte rows, pixel by pixel.
Frame fromRows(const std::string& rows, bool msbLeft, bool setIsLit) {
    Frame frame{};
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            const uint8_t byte = uint8_t(rows.at(y * 16 + x / 8));
            const bool set = byte & (msbLeft ? 0x80 >> (x % 8) : 1 << (x % 8));
            if (set == setIsLit) light(frame, x, y);
        }
    }
    return frame;
}

Frame fromPages(const std::string& pages) {
    Frame frame{};
    std::memcpy(frame.data(), pages.data(), std::min(pages.size(), frame.size()));
    return frame;
}

// Reads a C array export back: the declared size must be 1024 and exactly 1024 bytes must follow.
Frame parseCArray(const std::string& text, FrameFormat format) {
    EXPECT_NE(text.find("static const unsigned char brand[1024] = {"), std::string::npos);
    const std::string bytes = hexBytes(text);
    EXPECT_EQ(bytes.size(), 1024u);
    if (bytes.size() != 1024) return {};
    if (format == FrameFormat::CPages) return fromPages(bytes);
    return fromRows(bytes, format == FrameFormat::CRowsMsb, true);
}

Frame parseXbm(const std::string& text) {
    EXPECT_NE(text.find("#define brand_width 128\n"), std::string::npos);
    EXPECT_NE(text.find("#define brand_height 64\n"), std::string::npos);
    const std::string bytes = hexBytes(text);
    EXPECT_EQ(bytes.size(), 1024u);
    return bytes.size() == 1024 ? fromRows(bytes, false, true) : Frame{};
}

Frame parsePbm(const std::string& file) {
    static const std::regex header("P4\\s+(\\d+)\\s+(\\d+)\\s");
    std::smatch match;
    if (!std::regex_search(file, match, header) || match.position(0) != 0) {
        ADD_FAILURE() << "no P4 header";
        return {};
    }
    EXPECT_EQ(match[1].str(), "128");
    EXPECT_EQ(match[2].str(), "64");
    const std::string pixels = file.substr(match.length(0));
    EXPECT_EQ(pixels.size(), 1024u);
    return pixels.size() == 1024 ? fromRows(pixels, true, false) : Frame{};
}

Frame parse(const std::string& exported, FrameFormat format) {
    switch (format) {
    case FrameFormat::Xbm:
        return parseXbm(exported);
    case FrameFormat::Pbm:
        return parsePbm(exported);
    default:
        return parseCArray(exported, format);
    }
}

struct FormatCase {
    FrameFormat format;
    const char* golden;  // file under tests/image/golden
};

constexpr FormatCase formats[] = {
    {FrameFormat::CPages, "brand-pages.h"},       {FrameFormat::CRowsMsb, "brand-rows-msb.h"},
    {FrameFormat::CRowsLsb, "brand-rows-lsb.h"},  {FrameFormat::Xbm, "brand.xbm"},
    {FrameFormat::Pbm, "brand.pbm"},
};

}  // namespace

// The brand picture byte for byte as committed: layout, comments, identifiers and bit order.
TEST(FrameExport, BrandPictureMatchesTheGoldenFiles) {
    const Frame brand = brandFrame();
    for (const FormatCase& c : formats) {
        const std::string golden = readBytes(std::string("tests/image/golden/") + c.golden);
        ASSERT_FALSE(golden.empty()) << c.golden;
        EXPECT_EQ(exportFrame(brand.data(), c.format, "brand"), golden) << c.golden;
    }
}

// Reading every export back gives the same 1024 bytes, for the brand picture and for single pixels
// at the corners and byte edges, where a swapped bit or byte order shows first.
TEST(FrameExport, EveryFormatReadsBackToTheSameFrame) {
    std::vector<std::pair<std::string, Frame>> frames = {{"brand", brandFrame()}, {"dark", Frame{}}};
    Frame full;
    full.fill(0xFF);
    frames.emplace_back("all lit", full);
    const std::pair<int, int> points[] = {{0, 0}, {127, 0}, {0, 63}, {127, 63}, {7, 7}, {8, 8}, {37, 22}};
    for (const auto& [x, y] : points) {
        Frame single{};
        light(single, x, y);
        frames.emplace_back("pixel " + std::to_string(x) + "," + std::to_string(y), single);
    }
    for (const FormatCase& c : formats) {
        for (const auto& [name, frame] : frames) {
            const Frame back = parse(exportFrame(frame.data(), c.format, "brand"), c.format);
            EXPECT_TRUE(back == frame) << c.golden << ", " << name;
        }
    }
}

// The top-left pixel alone lands in the first byte as each order defines it.
TEST(FrameExport, TopLeftPixelSitsInTheFirstByteOfEachOrder) {
    Frame frame{};
    light(frame, 0, 0);
    EXPECT_EQ(uint8_t(frameRows(frame.data(), true)[0]), 0x80);
    EXPECT_EQ(uint8_t(frameRows(frame.data(), false)[0]), 0x01);
    EXPECT_EQ(hexBytes(exportFrame(frame.data(), FrameFormat::CPages, "brand")).substr(0, 2), std::string("\x01\x00", 2));
    EXPECT_EQ(uint8_t(exportFrame(frame.data(), FrameFormat::Pbm, "brand")[10]), 0x7F);
}
