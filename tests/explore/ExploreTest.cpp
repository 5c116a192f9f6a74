#include "explore/AtlasPages.h"
#include "explore/AtlasReview.h"
#include "explore/Explorer.h"
#include "simulator/ScriptedInput.h"
#include "simulator/Simulator.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using explore::Atlas;
using explore::Queries;

// The default exploration: the figure the atlas stands for.
const Atlas& defaultAtlas() {
    static const Atlas atlas = explore::exploreDevice({});
    return atlas;
}

template <typename Read>
std::set<int> seen(Read read) {
    std::set<int> values;
    for (const explore::Screen& screen : defaultAtlas().screens) {
        if (auto value = read(screen.identity.queries)) values.insert(*value);
    }
    return values;
}

// One test, as the exploration is the test's whole cost (several seconds in the sanitizer build).
TEST(DefaultAtlas, ReachesEveryPageQuickTxStateLockPhaseSplashAndPreviewWithoutOverflowOrDeadEnd) {
    const Atlas& atlas = defaultAtlas();
    EXPECT_TRUE(atlas.closed);
    EXPECT_FALSE(atlas.budgetEnded);

    std::set<int> pages;
    for (int page = 0; page < Simulator::pageCount(); ++page) pages.insert(page);
    EXPECT_EQ(seen([](const Queries& q) { return q.screen == Queries::Home && q.lockPhase == 0 ? std::optional(q.page) : std::nullopt; }),
              pages);
    // Requested (5) never lasts past the step that enters it: the send is handed over at the next
    // advance, and every key is followed by time.
    EXPECT_EQ(seen([](const Queries& q) { return std::optional(q.quickTx); }),
              (std::set<int>{0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(seen([](const Queries& q) { return std::optional(q.lockPhase); }), (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(seen([](const Queries& q) { return std::optional(q.screen); }),
              (std::set<int>{Queries::Home, Queries::Splash, Queries::Preview}));
    EXPECT_EQ(explore::checkFindings(atlas), std::vector<std::string>{});
}

// The ages and the animations tick with the clock; they make no new screen.
TEST(ScreenIdentity, LeavesOutWhatOnlyTicksWithTheClock) {
    struct Case {
        const char* what;
        void (*show)(Simulator&);
        uint32_t laterMs;
    };
    const Case cases[] = {
        {"the preview's age", [](Simulator& d) { d.showPreview(); }, 7000},
        {"a recent advert's age",
         [](Simulator& d) {
             d.receiveAdvert("NODE X");
             d.goToPage(7);
         },
         61000},
        {"the lock closing",
         [](Simulator& d) {
             for (int i = 0; i < 3; ++i) {
                 d.key(27);
                 d.advance(40);
             }
         },
         200},
        {"the boot splash", [](Simulator& d) { d.resetPreservingSettings(); }, 1000},
    };
    for (const Case& c : cases) {
        Simulator device;
        c.show(device);
        device.render();
        const frame::Frame before = frame::copyOf(device.buffer());
        const std::string key = explore::identify(device).key;
        device.advance(c.laterMs);
        device.render();
        EXPECT_NE(frame::copyOf(device.buffer()), before) << c.what << ": the frame should have moved on";
        EXPECT_EQ(explore::identify(device).key, key) << c.what;
    }
}

// The lock screen shows nothing of the screen behind it: locked over the splash is the same
// screen as locked over the home screen, not the splash's animation.
TEST(ScreenIdentity, TheLockScreenIsOneScreenWhateverIsBehindIt) {
    Simulator overHome;
    scripted::menuClicks(overHome, 3);
    Simulator overSplash;
    overSplash.resetPreservingSettings();
    scripted::menuClicks(overSplash, 3);
    ASSERT_TRUE(overSplash.booting());
    overHome.render();
    overSplash.render();
    ASSERT_EQ(frame::copyOf(overHome.buffer()), frame::copyOf(overSplash.buffer()));
    EXPECT_EQ(explore::identify(overHome).key, explore::identify(overSplash).key);
}

// A dead end gets home only by RESET; a screen not explored is none. A twin has another
// screen's frame with other queries.
TEST(Findings, MarkDeadEndsAndFramesEqualToAnotherScreens) {
    Atlas atlas;
    const auto add = [&](int page, uint8_t pixels, bool expanded) {
        explore::Screen screen;
        screen.identity.queries.page = page;
        screen.frame[0] = pixels;
        screen.expanded = expanded;
        atlas.screens.push_back(screen);
    };
    add(0, 1, true);   // home
    add(3, 2, true);   // goes home
    add(5, 1, true);   // home's frame; stays, or RESET
    add(6, 3, false);  // never explored
    atlas.transitions = {{0, "key: right", 1}, {1, "key: left", 0}, {1, "key: right", 2}, {2, "key: up", 2},
                         {2, "reset", 0}, {2, "key: right", 3}};
    explore::markFindings(atlas);
    std::vector<bool> deadEnds;
    for (const explore::Screen& screen : atlas.screens) deadEnds.push_back(screen.deadEnd);
    EXPECT_EQ(deadEnds, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(atlas.screens[0].twins, std::vector<int>{2});
    EXPECT_EQ(atlas.screens[2].twins, std::vector<int>{0});
    EXPECT_TRUE(atlas.screens[1].twins.empty() && atlas.screens[3].twins.empty());
}

explore::StoredAtlas smallAtlas() {
    explore::StoredAtlas atlas;
    for (int i = 0; i < 3; ++i) {
        explore::StoredScreen screen;
        screen.id = i;
        screen.file = "00" + std::to_string(i) + "-home";
        screen.key = "k" + std::to_string(i);
        for (int k = 0; k < i; ++k) screen.path.push_back("key: right");
        screen.frame[i] = 1;
        atlas.screens.push_back(screen);
    }
    atlas.transitions = {{0, "key: right", 1}, {1, "key: right", 2}, {2, "key: left", 1}};
    return atlas;
}

TEST(Review, NamesWhatChangedAgainstAnOlderAtlas) {
    const explore::StoredAtlas old = smallAtlas();
    EXPECT_FALSE(explore::reviewChanges(old, old).anyChange());

    explore::StoredAtlas now = smallAtlas();
    now.screens[1].frame[500] = 0x0f;  // four pixels more
    now.screens.pop_back();            // the last screen is gone, and its moves with it
    now.transitions = {{0, "key: right", 1}, {1, "key: right", 0}};
    explore::StoredScreen added = smallAtlas().screens[0];
    added.path = {"key: up"};
    now.screens.push_back(added);

    const explore::Review review = explore::reviewChanges(old, now);
    ASSERT_EQ(review.changed.size(), 1u);
    EXPECT_EQ(review.changed[0].after, 1);
    EXPECT_EQ(review.changed[0].pixels, 4);
    EXPECT_EQ(review.added, std::vector<int>{2});
    EXPECT_EQ(review.vanished, std::vector<int>{2});
    EXPECT_EQ(review.transitions, (std::vector<std::string>{"- 001-home --key: right--> 002-home",
                                                            "- 002-home --key: left--> 001-home",
                                                            "+ 001-home --key: right--> 000-home"}));
}

}  // namespace
