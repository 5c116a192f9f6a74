#include "tests/device/screens/HomeScreenFixture.h"

#include "device/screens/BrandAnimation.h"
#include "device/screens/Icons.h"

namespace {

constexpr Rect dotRow{0, 13, 128, 4};
constexpr Rect statusArea{64, 0, 64, 12};

TEST_F(HomeScreenTest, PageDotsMarkTheCurrentPage) {
    for (uint8_t page = 1; page < HomeScreen::pageCount; ++page) {
        showPage(page);
        Pixels expected;
        for (int i = 0; i < HomeScreen::pageCount; ++i)
            expected = expected + (i == page ? filled({3 + 10 * i, 13, 4, 4}) : filled({4 + 10 * i, 14, 2, 2}));
        EXPECT_EQ(art(lit(frame(), dotRow), dotRow), art(expected, dotRow)) << "page " << int(page);
    }
}

TEST_F(HomeScreenTest, PageOneDotIsTheSquareAtThirteen) {
    showPage(1);
    const Rect cell{13, 13, 4, 4};
    EXPECT_EQ(art(lit(frame(), cell), cell), art(filled(cell), cell));
}

TEST_F(HomeScreenTest, HomePageIsTheFinalBrandFrameAlone) {
    DesktopDisplay brand;
    brand.startFrame(0);
    varnel::render(brand, 2500);
    EXPECT_EQ(0, std::memcmp(frame(), brand.pixels, sizeof brand.pixels));
}

TEST_F(HomeScreenTest, StatusIconsSitLeftOfTheBattery) {
    struct Case {
        const char* name;
        uint32_t lowBattery;
        uint32_t charging;
        uint8_t muted;
        int barWidth;
        int chargeX;  // -1: no charge icon
        int muteX;    // -1: no mute icon
    };
    const Case cases[] = {
        {"normal, muted", 0, 0, 1, 16, -1, 90},
        {"low battery, sound on", 1, 0, 0, 5, -1, -1},
        {"charging and muted", 0, 1, 1, 16, 90, 81},
        {"charging, sound on", 1, 1, 0, 5, 90, -1},
    };
    for (const Case& c : cases) {
        kuvBatteryMv = c.lowBattery;
        chargeStatus = c.charging;
        task.muted = c.muted;
        showPage(5);
        Pixels expected = outlined({99, 0, 24, 10}) + filled({123, 2, 3, 5}) + filled({101, 2, c.barWidth, 6});
        if (c.chargeX >= 0) expected = expected + bitmap(charging_icon, c.chargeX, 1, 8, 8);
        if (c.muteX >= 0) expected = expected + bitmap(muted_icon, c.muteX, 1, 8, 8);
        EXPECT_EQ(art(lit(frame(), statusArea), statusArea), art(expected, statusArea)) << c.name;
    }
}

TEST_F(HomeScreenTest, BatteryBarFollowsTheVoltage) {
    struct Case {
        uint16_t millivolts;
        int barWidth;
        const uint8_t* chargeIcon;
    };
    const Case cases[] = {
        {2000, 0, charging_icon}, {3000, 0, charging_icon}, {3011, 0, charging_icon}, {3300, 5, charging_icon},
        {3984, 16, charging_icon}, {4139, 18, charging_icon}, {4140, 19, plug_icon},  {4200, 20, plug_icon},
        {9000, 20, plug_icon},
    };
    chargeStatus = 1;
    task.muted = 0;
    for (const Case& c : cases) {
        display.startFrame(0);
        home.renderBatteryIndicator(display, c.millivolts);
        const Pixels expected = outlined({99, 0, 24, 10}) + filled({123, 2, 3, 5}) + filled({101, 2, c.barWidth, 6}) +
                                bitmap(c.chargeIcon, 90, 1, 8, 8);
        EXPECT_EQ(art(lit(display.pixels, statusArea), statusArea), art(expected, statusArea)) << c.millivolts << " mV";
    }
}

TEST_F(HomeScreenTest, MutedIconShowsOnEveryPageAtStart) {
    const Rect icon{90, 1, 8, 8};
    for (uint8_t page = 1; page < HomeScreen::pageCount; ++page) {
        showPage(page);
        EXPECT_EQ(art(lit(frame(), icon), icon), art(bitmap(muted_icon, 90, 1, 8, 8), icon)) << "page " << int(page);
    }
}

TEST_F(HomeScreenTest, TitleBarNamesTheApplication) {
    showPage(8);
    const std::vector<Printed> title = {{0, 2, "Varnel"}};
    std::vector<Printed> texts = allTexts();
    texts.resize(1);
    EXPECT_EQ(texts, title);
}

TEST_F(HomeScreenTest, MenuShowsTheGroupOfFourAroundTheCursor) {
    struct Case {
        uint8_t cursor;
        std::vector<Printed> rows;
    };
    const Case cases[] = {
        {0, {{0, 15, "> Messages"}, {0, 27, "  Live Radio / GPS"}, {0, 39, "  Recent adverts"}, {0, 51, "  Radio"}}},
        {5, {{0, 15, "  Bluetooth"}, {0, 27, "> GPS"}, {0, 39, "  GPS Course"}, {0, 51, "  Advertise"}}},
        {11, {{0, 15, "  Discovery"}, {0, 27, "  Diagnostics"}, {0, 39, "  Timezone"}, {0, 51, "> Sound"}}},
    };
    home.menuOpen = true;
    for (const Case& c : cases) {
        home.menuCursor = c.cursor;
        std::vector<Printed> expected = {{0, 0, "Varnel"}};
        expected.insert(expected.end(), c.rows.begin(), c.rows.end());
        EXPECT_EQ(allTexts(), expected) << "cursor " << int(c.cursor);
    }
}

TEST_F(HomeScreenTest, MenuHasItsSeparatorAndNoStatusBar) {
    home.menuOpen = true;
    const Rect band{0, 9, 128, 3};
    EXPECT_EQ(art(lit(frame(), band), band), art(filled({0, 10, 128, 1}), band));
    const Rect rightOfName{64, 0, 64, 10};
    EXPECT_EQ(art(lit(display.pixels, rightOfName), rightOfName), art({}, rightOfName));
}

TEST_F(HomeScreenTest, MenuRowsMapToPagesInFixedOrder) {
    const uint8_t pages[HomeScreen::menuRows] = {6, 2, 7, 8, 9, 11, 4, 10, 12, 5, 1, 3};
    for (uint32_t row = 0; row < 2 * HomeScreen::menuRows; ++row)
        EXPECT_EQ(HomeScreen::menuPage(row), pages[row % HomeScreen::menuRows]) << "row " << row;
    EXPECT_EQ(HomeScreen::menuPage(0xFFFFFFFFu), pages[0xFFFFFFFFu % 12]);
}

TEST_F(HomeScreenTest, PageNamesAndUnknownOutsideTheTable) {
    const char* names[] = {"Home",  "Timezone", "Live Radio / GPS", "Sound",     "GPS Course", "Diagnostics", "Messages",
                           "Recent adverts", "Radio", "Bluetooth", "Advertise", "GPS",        "Discovery"};
    for (int page = 0; page < HomeScreen::pageCount; ++page) EXPECT_STREQ(HomeScreen::pageName(page), names[page]);
    EXPECT_STREQ(HomeScreen::pageName(-1), "Unknown");
    EXPECT_STREQ(HomeScreen::pageName(13), "Unknown");
}

TEST_F(HomeScreenTest, RefreshHintsPerView) {
    struct Case {
        const char* view;
        uint8_t page;
        bool menu;
        bool discovering;
        int hint;
    };
    const Case cases[] = {
        {"menu", 4, true, false, 1000},   {"Home", 0, false, false, 1000},       {"Timezone", 1, false, false, 5000},
        {"Live Radio", 2, false, false, 1000}, {"Sound", 3, false, false, 1000}, {"GPS Course", 4, false, false, 500},
        {"Diagnostics", 5, false, false, 5000}, {"Messages", 6, false, false, 100},
        {"Recent adverts", 7, false, false, 5000}, {"Radio", 8, false, false, 5000},
        {"Bluetooth", 9, false, false, 5000}, {"Advertise", 10, false, false, 5000}, {"GPS", 11, false, false, 5000},
        {"Discovery idle", 12, false, false, 5000}, {"Discovery running", 12, false, true, 1000},
    };
    for (const Case& c : cases) {
        home.pageIndex = c.page;
        home.menuOpen = c.menu;
        home.lastDiscoveryAt = c.discovering ? simMillis : 0;
        display.startFrame(0);
        EXPECT_EQ(home.render(display), c.hint) << c.view;
    }
}

}  // namespace
