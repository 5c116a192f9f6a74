#include "scenario/TextPattern.h"

#include "device/display/DesktopDisplay.h"

#include <gtest/gtest.h>

namespace {

// A frame with the text drawn at (x, y) in the device font, lit on dark or dark on a lit bar.
struct Drawn {
    DesktopDisplay display;
    Drawn(const char* text, int x, int y, bool inverted, int size = 1) {
        display.startFrame(0);
        display.setTextSize(size);
        if (inverted) {
            display.setColor(1);
            display.fillRect(0, y - 1, 128, 8 * size + 2);
            display.setColor(0);
        }
        display.setCursor(x, y);
        display.print(text);
    }
};

scenario::TextPattern pattern(const char* text, std::optional<std::pair<int, int>> at = {}, int size = 1) {
    const scenario::PatternResult drawn = scenario::drawPattern(text, size, at);
    EXPECT_EQ(drawn.error, "") << text;
    return drawn.pattern;
}

TEST(ScenarioTextPattern, FindsTextInEitherPolarityAnywhereOrAtItsCursor) {
    struct Case {
        const char* drawn;
        int x, y;
        bool inverted;
        const char* searched;
        std::optional<std::pair<int, int>> at;
        bool found;
    };
    const Case cases[] = {
        {"Timezone / Enter", 0, 24, false, "Timezone", {}, true},
        {"Timezone / Enter", 0, 24, true, "Timezone", {}, true},
        {"Timezone / Enter", 0, 24, false, "Timezone", std::make_pair(0, 24), true},
        {"Timezone / Enter", 0, 24, true, "Enter", std::make_pair(66, 24), true},
        {"Timezone / Enter", 0, 24, false, "Timezone", std::make_pair(1, 24), false},
        {"Timezone / Enter", 0, 24, false, "Timezones", {}, false},
        {"Timezone / Enter", 0, 24, false, "timezone", {}, false},
        {"Hallo", 90, 56, false, "Hallo", {}, true},
        {"Hallo", 3, 3, true, "Hall0", {}, false},
    };
    for (const Case& c : cases) {
        const Drawn frame(c.drawn, c.x, c.y, c.inverted);
        EXPECT_EQ(scenario::appears(pattern(c.searched, c.at), frame.display.pixels), c.found)
            << c.drawn << " / " << c.searched << (c.inverted ? " inverted" : "");
    }
}

TEST(ScenarioTextPattern, SizeTwoIsNotFoundAsSizeOne) {
    const Drawn frame("SOUND", 10, 20, false, 2);
    EXPECT_TRUE(scenario::appears(pattern("SOUND", {}, 2), frame.display.pixels));
    EXPECT_FALSE(scenario::appears(pattern("SOUND"), frame.display.pixels));
}

TEST(ScenarioTextPattern, GermanLettersAreDrawnAsTheDeviceDrawsThem) {
    const scenario::PatternResult umlaut = scenario::drawPattern("Zurück", 1, {});
    const scenario::PatternResult plain = scenario::drawPattern("Zuruck", 1, {});
    ASSERT_EQ(umlaut.error, "");
    EXPECT_NE(umlaut.pattern.lit, plain.pattern.lit);
    EXPECT_EQ(umlaut.pattern.width, plain.pattern.width);
}

}  // namespace
