#include "device/display/FramebufferDisplay.h"
#include "device/display/TextRows.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint8_t canary = 0xA5;

// A display whose page buffer sits between two guard zones, to catch any write beside it.
class GuardedDisplay final : public FramebufferDisplay {
public:
    std::array<uint8_t, 3 * pageBufferBytes> memory;

    GuardedDisplay() : FramebufferDisplay(nullptr) {
        memory.fill(canary);
        buffer = memory.data() + pageBufferBytes;
        gfx.buffer = buffer;
    }

    bool guardsIntact() const {
        for (int i = 0; i < pageBufferBytes; ++i) {
            if (memory[i] != canary || memory[2 * pageBufferBytes + i] != canary) {
                return false;
            }
        }
        return true;
    }

    bool isOn() override { return true; }
    void turnOn() override {}
    void turnOff() override {}
    void endFrame() override {}
};

const int coordinates[] = {INT_MIN, -70000, -32769, -32768, -1000, -7, -1, 0, 1, 63, 64, 127, 128, 32767, 32768, 70000, INT_MAX};
const int sizes[] = {INT_MIN, -1, 0, 1, 2, 7, 255, 256, INT_MAX};

// Arbitrary non-zero bytes: invalid and truncated UTF-8, control bytes, line breaks.
std::string noise(size_t length, unsigned seed) {
    std::mt19937 random(seed);
    std::string text(length, ' ');
    for (char& c : text) {
        c = static_cast<char>(1 + random() % 255);
    }
    return text;
}

TEST(DisplayBadInput, ShapesAtAnyCoordinatesAndSizesStayInTheBuffer) {
    GuardedDisplay display;
    display.startFrame(0);
    std::vector<uint8_t> bitmap(((64 + 7) / 8) * 64, 0xFF);
    for (int x : coordinates) {
        for (int y : coordinates) {
            for (int w : sizes) {
                display.setColor(static_cast<uint16_t>(w));
                display.fillRect(x, y, w, w);
                display.drawRect(x, y, w, 3);
                display.drawXbm(x, y, bitmap.data(), 64, 64);
            }
        }
    }
    EXPECT_TRUE(display.guardsIntact());
}

TEST(DisplayBadInput, TextHelpersTakeAnyBytesAtAnyPlaceAndSize) {
    GuardedDisplay display;
    display.startFrame(0);
    const std::string texts[] = {noise(10000, 1), noise(300, 2), std::string(10000, 'w'), "\xC3", "\xF0\x9F\x98", "\n\r\n"};
    for (const std::string& text : texts) {
        for (int size : sizes) {
            display.setTextSize(size);
            for (int position : coordinates) {
                display.setCursor(position, position);
                display.print(text.c_str());
                display.setCursor(position, 30);
                display.printWordWrap(text.c_str(), position);
                display.setCursor(position == INT_MIN ? INT_MAX : -position, 0);
                display.printWordWrap(text.c_str(), INT_MAX);
                display.drawTextEllipsized(position, 10, position, text.c_str());
                display.drawTextCentered(position, position, text.c_str());
                display.drawTextRightAlign(position, 0, text.c_str());
                kibbus::oledLine(display, position, position, text.c_str(), static_cast<uint32_t>(position),
                                 static_cast<uint32_t>(size));
            }
        }
        char blocks[78];
        display.translateUTF8ToBlocks(blocks, text.c_str(), sizeof blocks);
        EXPECT_LT(std::string(blocks).size(), sizeof blocks);
        for (const char* row = text.c_str(); *row != '\0'; row = kibbus::nextRow(row)) {
            ASSERT_LE(row, text.c_str() + text.size());
        }
        EXPECT_LE(kibbus::wrappedTextLines(text.c_str()), text.size());
    }
    EXPECT_TRUE(display.guardsIntact());
}

TEST(DisplayBadInput, NullTextsAndBuffersAreHarmless) {
    GuardedDisplay display;
    display.startFrame(0);
    display.print(nullptr);
    display.printWordWrap(nullptr, 100);
    display.drawTextEllipsized(0, 0, 10, nullptr);
    display.drawTextCentered(64, 0, nullptr);
    kibbus::oledLine(display, 0, 0, nullptr, 0, 21);
    char dest[4] = "xyz";
    display.translateUTF8ToBlocks(dest, nullptr, sizeof dest);
    EXPECT_STREQ(dest, "");
    display.translateUTF8ToBlocks(nullptr, "abc", 8);
    display.translateUTF8ToBlocks(dest, "abc", 0);
    EXPECT_STREQ(dest, "");
    EXPECT_EQ(display.textOverflowCount, 0u);
    EXPECT_TRUE(display.guardsIntact());

    display.buffer = nullptr;
    display.gfx.buffer = nullptr;
    display.clear();
    display.startFrame(0);
    display.fillRect(0, 0, 128, 64);
    display.print("still counted when nothing is drawn, past the edge");
    EXPECT_EQ(display.textOverflowCount, 1u);
}

}  // namespace
