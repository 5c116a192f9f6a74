#include "tests/device/screens/HomeScreenFixture.h"

namespace {

struct NavCase {
    const char* name;
    uint8_t page;
    bool menu;
    uint8_t cursor;
    std::vector<char> keys;
    uint8_t pageAfter;
    bool menuAfter;
    uint8_t cursorAfter;
    bool lastConsumed;
};

const NavCase navCases[] = {
    {"right from the last page wraps to Home", 12, false, 0, {keyRight}, 0, false, 0, true},
    {"left from Home wraps to the last page", 0, false, 0, {keyLeft}, 12, false, 0, true},
    {"next and previous step like right and left", 2, false, 0, {keyNext, keyNext, keyPrev}, 3, false, 0, true},
    {"menu up from the first row", 4, true, 0, {keyUp}, 4, true, 11, true},
    {"menu down from the last row", 4, true, 11, {keyDown}, 4, true, 0, true},
    {"menu right, next and left move the cursor", 4, true, 3, {keyRight, keyNext, keyLeft}, 4, true, 4, true},
    {"menu previous moves up", 4, true, 3, {keyPrev}, 4, true, 2, true},
    {"back on a page opens the menu over Home", 5, false, 7, {keyBack}, 0, true, 7, true},
    {"back twice lands on Home", 5, false, 0, {keyBack, keyBack}, 0, false, 0, true},
    {"back then Enter opens the row under the cursor", 5, false, 3, {keyBack, keyEnter}, 8, false, 3, true},
    {"alternative Enter selects in the menu", 4, true, 9, {keyEnterAlt}, 5, false, 9, true},
    {"back in the menu keeps the page", 4, true, 2, {keyBack}, 4, false, 2, true},
    {"other keys in the menu are swallowed", 4, true, 2, {'x'}, 4, true, 2, true},
    {"Enter on Home opens the menu", 0, false, 0, {keyEnter}, 0, true, 0, true},
    {"up on Home opens the menu", 0, false, 0, {keyUp}, 0, true, 0, true},
    {"down on Home opens the menu", 0, false, 0, {keyDown}, 0, true, 0, true},
    {"alternative Enter on Home opens the menu", 0, false, 0, {keyEnterAlt}, 0, true, 0, true},
    {"other keys on Home are not taken", 0, false, 0, {'a'}, 0, false, 0, false},
    {"up on a page is not taken", 5, false, 0, {keyUp}, 5, false, 0, false},
    {"down on a page is not taken", 12, false, 0, {keyDown}, 12, false, 0, false},
    {"alternative Enter on a page is not taken", 9, false, 0, {keyEnterAlt}, 9, false, 0, false},
    {"up on Messages with Quick TX closed is not taken", 6, false, 0, {keyUp}, 6, false, 0, false},
    {"right on Messages with Quick TX closed steps", 6, false, 0, {keyRight}, 7, false, 0, true},
    {"back on Messages with Quick TX closed opens the menu", 6, false, 0, {keyBack}, 0, true, 0, true},
};

TEST_F(HomeScreenTest, KeysMoveBetweenPagesAndMenu) {
    for (const NavCase& c : navCases) {
        freshStart();
        home.pageIndex = c.page;
        home.menuOpen = c.menu;
        home.menuCursor = c.cursor;
        bool consumed = false;
        for (char key : c.keys) consumed = home.handleInput(key);
        EXPECT_EQ(int(home.pageIndex), c.pageAfter) << c.name;
        EXPECT_EQ(home.menuOpen, c.menuAfter) << c.name;
        EXPECT_EQ(int(home.menuCursor), c.cursorAfter) << c.name;
        EXPECT_EQ(consumed, c.lastConsumed) << c.name;
    }
}

TEST_F(HomeScreenTest, EnterOnStatusPagesChangesNothing) {
    for (uint8_t page : {2, 4, 5, 7, 8}) {
        freshStart();
        showPage(page);
        const UITaskState before = task;
        EXPECT_FALSE(home.handleInput(keyEnter)) << "page " << int(page);
        EXPECT_EQ(int(home.pageIndex), page);
        EXPECT_FALSE(home.menuOpen);
        EXPECT_EQ(0, std::memcmp(&before, &task, sizeof task)) << "page " << int(page);
        EXPECT_EQ(the_mesh.sendCount, 0u);
    }
}

TEST_F(HomeScreenTest, EnterTogglesTimezoneSoundAndGps) {
    struct Case {
        uint8_t page;
        const uint8_t* flag;
    };
    const Case cases[] = {{1, &prefs.luxembourgTime}, {3, &task.muted}, {11, &task.gpsEnabled}};
    for (const Case& c : cases) {
        showPage(c.page);
        const uint8_t first = *c.flag;
        EXPECT_TRUE(home.handleInput(keyEnter));
        EXPECT_EQ(*c.flag, first ^ 1) << "page " << int(c.page);
        EXPECT_TRUE(home.handleInput(keyEnter));
        EXPECT_EQ(*c.flag, first) << "page " << int(c.page);
    }
}

TEST_F(HomeScreenTest, BluetoothOffDropsTheConnection) {
    showPage(9);
    task.bleConnected = 1;
    EXPECT_TRUE(home.handleInput(keyEnter));
    EXPECT_EQ(task.bleEnabled, 0);
    EXPECT_EQ(task.bleConnected, 0);
    EXPECT_TRUE(home.handleInput(keyEnter));
    EXPECT_EQ(task.bleEnabled, 1);
    EXPECT_EQ(task.bleConnected, 0);
}

TEST_F(HomeScreenTest, AdvertiseSendsAndRecordsAPopup) {
    showPage(10);
    EXPECT_TRUE(home.handleInput(keyEnter));
    EXPECT_EQ(the_mesh.sendCount, 1u);
    EXPECT_STREQ(task.popupText, "Advert sent!");
    EXPECT_EQ(task.popupUntil, simMillis + 1000);
}

TEST_F(HomeScreenTest, DiscoveryNeedsFiveSecondsBetweenRequests) {
    struct Case {
        uint32_t gapMs;
        uint32_t sends;
    };
    const Case cases[] = {{3000, 1}, {5000, 1}, {5001, 2}};
    for (const Case& c : cases) {
        freshStart();
        showPage(12);
        EXPECT_TRUE(home.handleInput(keyEnter));
        simMillis += c.gapMs;
        EXPECT_TRUE(home.handleInput(keyEnter)) << c.gapMs;
        EXPECT_EQ(the_mesh.sendCount, c.sends) << c.gapMs;
    }
}

TEST_F(HomeScreenTest, DiscoveryRefusedUntilFiveSecondsAfterAReset) {
    simMillis = 5000;
    showPage(12);
    EXPECT_TRUE(home.handleInput(keyEnter));
    EXPECT_EQ(the_mesh.sendCount, 0u);
    simMillis = 5001;
    EXPECT_TRUE(home.handleInput(keyEnter));
    EXPECT_EQ(the_mesh.sendCount, 1u);
    EXPECT_EQ(home.lastDiscoveryAt, 5001u);
}

TEST_F(HomeScreenTest, DiscoveryHoldSurvivesTheMillisecondWrap) {
    simMillis = 0xFFFFF000u;
    showPage(12);
    home.handleInput(keyEnter);
    struct Step {
        uint32_t advanceMs;
        bool running;
        uint32_t sendsAfterEnter;
    };
    const Step steps[] = {{1000, true, 1}, {3500, true, 1}, {501, false, 2}};  // the second step wraps past zero
    for (const Step& s : steps) {
        simMillis += s.advanceMs;
        EXPECT_EQ(home.discoveryRunning(), s.running) << simMillis;
        home.handleInput(keyEnter);
        EXPECT_EQ(the_mesh.sendCount, s.sendsAfterEnter) << simMillis;
    }
}

TEST_F(HomeScreenTest, SteppingOntoAdvertPagesRecordsPopups) {
    struct Case {
        uint8_t from;
        char key;
        const char* text;  // empty: no popup written
    };
    const Case cases[] = {
        {6, keyRight, "Recent adverts"}, {11, keyNext, "Repeater disc"}, {8, keyLeft, ""}, {0, keyLeft, ""}};
    for (const Case& c : cases) {
        freshStart();
        showPage(c.from);
        home.handleInput(c.key);
        EXPECT_STREQ(task.popupText, c.text) << int(c.from);
        EXPECT_EQ(task.popupUntil, *c.text ? simMillis + 800 : 0u) << int(c.from);
    }
}

TEST_F(HomeScreenTest, HomePopupsAreNotDrawnByTheScreen) {
    showPage(6);
    home.handleInput(keyRight);
    const std::vector<Printed> advertsOnly = {{0, 20, "DEMO NODE B"}, {109, 20, "42s"}};
    EXPECT_EQ(bodyTexts(), advertsOnly);
}

TEST_F(HomeScreenTest, EnterOnMessagesOpensQuickTxAtTheTopOfItsMenu) {
    showPage(6);
    kibbus::quickTx.cursor = 2;  // left over from an earlier visit
    kibbus::quickTx.scroll = 3;
    EXPECT_TRUE(home.handleInput(keyEnter));
    EXPECT_EQ(kibbus::quickTx.state, kibbus::TxState::Menu);
    EXPECT_EQ(kibbus::quickTx.cursor, 0);
    EXPECT_EQ(kibbus::quickTx.scroll, 0);
}

TEST_F(HomeScreenTest, QuickTxTakesEveryKeyWhileOpen) {
    showPage(6);
    EXPECT_TRUE(home.handleInput(keyEnter));
    EXPECT_EQ(kibbus::quickTx.state, kibbus::TxState::Menu);

    struct Step {
        char key;
        uint8_t state;
        uint8_t cursor;
    };
    const Step steps[] = {
        {keyRight, kibbus::TxState::Menu, 1},    {keyLeft, kibbus::TxState::Menu, 0},
        {keyDown, kibbus::TxState::Menu, 1},     {keyUp, kibbus::TxState::Menu, 0},
        {keyEnter, kibbus::TxState::Channels, 0}, {keyBack, kibbus::TxState::Menu, 0},
        {keyBack, kibbus::TxState::Idle, 0},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(home.handleInput(s.key));
        EXPECT_EQ(kibbus::quickTx.state, s.state) << int(static_cast<uint8_t>(s.key));
        EXPECT_EQ(kibbus::quickTx.cursor, s.cursor) << int(static_cast<uint8_t>(s.key));
        EXPECT_EQ(int(home.pageIndex), 6);
        EXPECT_FALSE(home.menuOpen);
    }
    EXPECT_TRUE(home.handleInput(keyBack));
    EXPECT_TRUE(home.menuOpen);
    EXPECT_EQ(int(home.pageIndex), 0);
}

}  // namespace
