/*
 * Checks the Simulator's own loop: what a key or setting does at once, what waits for the next
 * advance, and which calls redraw the screen. advance moves the clocks and runs due click actions,
 * sends, screen polls and requests for Home, but leaves the drawing to others; the tests compare
 * the drawn buffer as a picture. Two globals, simMillis and kibbus::keyLock(), let a test place
 * time or a click directly. Several tests let the sound box expire undrawn, so that a later redraw
 * shows up as a changed buffer.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "device/display/DesktopDisplay.h"
#include "device/hal/Clock.h"
#include "device/keylock/KeyLock.h"
#include "device/screens/BrandAnimation.h"
#include "simulator/Simulator.h"
#include "tests/simulator/FrameCheck.h"
#include "tests/simulator/SimulatorDriving.h"
#include "tests/support/PixelRegion.h"

using framecheck::Frame;
using framecheck::snapshot;

namespace {

std::string picture(const uint8_t* frame) { return pixel_art::region(frame, 0, 0, 128, 64); }
std::string picture(const Frame& frame) { return picture(frame.data()); }

// The Home page: the finished brand picture, nothing else.
Frame brandFrame() {
    DesktopDisplay display;
    display.startFrame(0);
    // 2500 ms is when the splash hands over to Home, so rendering at that time gives the finished
    // picture.
    varnel::render(display, 2500);
    return snapshot(display);
}

// Where the sound popup sits, and its picture saying "SOUND ON".
std::string popupArea(const uint8_t* frame) { return pixel_art::region(frame, 2, 21, 124, 21); }

// Draws the box alone on an empty frame, so nothing has to be erased first, and cuts out the popup
// area. A match therefore needs the inside of the box to be equal too, background included.
std::string soundOnBox() {
    DesktopDisplay box;
    box.startFrame(0);
    box.drawRect(2, 21, 124, 21);
    box.drawTextCentered(64, 27, "SOUND ON");
    return popupArea(box.pixels);
}

}  // namespace

TEST(SimulatorStart, HomePageWithSoundOffAtTheFixedStartTime) {
    Simulator sim;
    EXPECT_EQ(picture(sim.buffer()), picture(brandFrame()));
    EXPECT_FALSE(sim.booting());
    EXPECT_EQ(sim.pageIndex(), 0);
    EXPECT_FALSE(sim.soundEnabled());
    EXPECT_FALSE(sim.locked());
    EXPECT_EQ(sim.quickPage(), 0);
    EXPECT_EQ(simMillis, 10000u);
    EXPECT_EQ(sim.utc(), 1782864000u);
    // The fixed start falls in summer, when local time is two hours ahead of UTC; in winter it is
    // one hour.
    EXPECT_EQ(sim.local(), 1782864000 + 7200);
    EXPECT_EQ(sim.status(), "SIMULATION | Varnel | Demo data only");
}

// UTC gains whole seconds and the rest is carried to the next step. The largest step, 4294967295
// ms, is 4294967 s with 295 ms left, and 705 ms more complete one further second. The millisecond
// clock wraps during that step, but UTC must not lose time.
TEST(SimulatorClock, WholeSecondsCarryAcrossSteps) {
    struct Case {
        const char* name;
        std::vector<uint32_t> steps;
        uint32_t seconds;
    };
    const Case cases[] = {
        {"999 then 1", {999, 1}, 1},
        {"two halves", {500, 500}, 1},
        {"just under a second", {999}, 0},
        {"a thousand single milliseconds", std::vector<uint32_t>(1000, 1), 1},
        {"largest step", {UINT32_MAX}, 4294967},
        {"largest step and the rest of its second", {UINT32_MAX, 705}, 4294968},
    };
    for (const Case& c : cases) {
        Simulator sim;
        for (uint32_t ms : c.steps) sim.advance(ms);
        EXPECT_EQ(sim.utc() - 1782864000u, c.seconds) << c.name;
    }
}

// If the 700 ms were kept, the first 500 ms would already complete a second. With the carry
// cleared, it takes both steps of 500 ms.
TEST(SimulatorClock, SetUtcDiscardsCarriedMilliseconds) {
    Simulator sim;
    sim.advance(700);
    sim.setUtc(1767225600);
    sim.advance(500);
    EXPECT_EQ(sim.utc(), 1767225600u);
    sim.advance(500);
    EXPECT_EQ(sim.utc(), 1767225601u);
}

TEST(SimulatorClock, LocalTimeFollowsTheZoneSetting) {
    Simulator sim;
    sim.setUtc(1767225600);  // winter
    EXPECT_EQ(sim.local(), 1767225600 + 3600);
    sim.setLuxembourg(false);
    EXPECT_FALSE(sim.luxembourg());
    EXPECT_EQ(sim.local(), 1767225600);
}

// A step of 0 ms moves no clock but still runs a click action that is due. The click is placed
// 1300 ms in the past, beyond the 1200 ms window.
TEST(SimulatorAdvanceOrder, PendingMenuActionRunsOnAdvanceZero) {
    Simulator sim;
    sim.goToPage(5);
    // A click whose window has already run out when the next key arrives: key only records it.
    kibbus::keyLock().menuPress(simMillis - 1300);
    sim.key(0);
    EXPECT_EQ(sim.pageIndex(), 5);
    sim.advance(0);
    EXPECT_EQ(sim.pageIndex(), 0);  // back on a page opens the menu over Home
}

// Enter only moves the preview to state 5, a request. The next advance, even of 0 ms, hands it
// over: state 6, one send counted, and the last text and channel filled in.
TEST(SimulatorAdvanceOrder, ConfirmedSendIsHandedOverOnAdvanceZero) {
    Simulator sim;
    driving::openTx(sim, 0, 0);
    sim.key(driving::keyEnter);
    EXPECT_EQ(sim.quickPage(), 5);
    EXPECT_EQ(sim.simulatedSends(), 0u);
    sim.advance(0);
    EXPECT_EQ(sim.quickPage(), 6);
    EXPECT_EQ(sim.simulatedSends(), 1u);
    EXPECT_EQ(sim.lastSimulatedText(), "Hallo");
    EXPECT_EQ(sim.lastSimulatedChannel(), "#Public");
}

TEST(SimulatorAdvanceOrder, ScreenPollAndHomeRequestRunOnAdvanceZero) {
    Simulator sim;
    sim.resetPreservingSettings();  // the splash starts with its first frame at simMillis 0
    simMillis += 2500;              // time that no step has seen yet
    EXPECT_TRUE(sim.booting());
    // This one step must both notice that the splash is over and carry out its request for Home.
    sim.advance(0);
    EXPECT_FALSE(sim.booting());
}

// Counted from the start of the splash, the click falls at 1400 ms and its window runs to 2600 ms.
// At 2500 ms the splash is over but Home has to wait; at 2601 ms the window has closed and Home
// appears.
TEST(SimulatorAdvanceOrder, HomeRequestWaitsForAnOpenClickWindow) {
    Simulator sim;
    sim.showSplash();
    sim.advance(1400);
    sim.key(driving::keyMenu);
    sim.advance(1100);  // the splash has asked for home; the window is still open
    EXPECT_TRUE(sim.booting());
    sim.advance(101);  // the window closes (its back is ignored by the splash), then home
    EXPECT_FALSE(sim.booting());
}

// A lone click acts 1201 ms after it was made, when its window has closed. It then means back,
// from state 4 to state 3.
TEST(SimulatorMenuKey, SingleClickInThePreviewStepsBackWithoutSending) {
    Simulator sim;
    driving::openTx(sim, 1, 0);
    sim.key(driving::keyMenu);  // one MENU click in the preview
    sim.advance(1201);
    EXPECT_EQ(sim.quickPage(), 3);  // back from the preview to the preset list
    EXPECT_EQ(sim.simulatedSends(), 0u);
}

// Enter on the preview asks for Home. key must carry that out before it draws, since the test
// neither advances nor renders afterwards.
TEST(SimulatorKey, HomeRequestedByAKeyIsShownInThatKeysFrame) {
    Simulator sim;
    sim.showPreview();
    sim.key(driving::keyEnter);
    EXPECT_FALSE(sim.booting());
    EXPECT_EQ(picture(sim.buffer()), picture(brandFrame()));
}

TEST(SimulatorMenuKey, ClickCountsActAfterTheWindow) {
    struct Case {
        const char* name;
        int clicks;
        int pageAfter;
        bool soundAfter;
        // Lock phase expected at the end: 0 is unlocked, 2 is locked with the closing finished.
        int phaseAfter;
    };
    const Case cases[] = {
        {"one click is back", 1, 0, false, 0},
        {"two clicks toggle the sound", 2, 5, true, 0},
        {"three clicks lock", 3, 5, false, 2},
    };
    for (const Case& c : cases) {
        Simulator sim;
        sim.goToPage(5);
        for (int i = 0; i < c.clicks; ++i) {
            if (i > 0) sim.advance(40);
            sim.key(driving::keyMenu);
        }
        // The window counts from the first click. With three clicks 2 x 40 = 80 ms have passed, so
        // 1120 ms more reach exactly 1200 ms; page and sound change only with the further
        // millisecond below.
        sim.advance(1200 - 40 * (c.clicks - 1));  // window end: nothing has acted yet
        EXPECT_EQ(sim.pageIndex(), 5) << c.name;
        EXPECT_FALSE(sim.soundEnabled()) << c.name;
        sim.advance(1);
        EXPECT_EQ(sim.pageIndex(), c.pageAfter) << c.name;
        EXPECT_EQ(sim.soundEnabled(), c.soundAfter) << c.name;
        EXPECT_EQ(sim.lockPhase(), c.phaseAfter) << c.name;
    }
}

// Phase 2 is reached within 450 ms of locking. Unlocking is phase 3 and lasts 700 ms, with the
// keys still locked at 699 ms.
TEST(SimulatorMenuKey, UnlockShowsTheViewFromBeforeTheLock) {
    Simulator sim;
    sim.goToPage(5);
    const Frame before = snapshot(sim);
    driving::tripleMenu(sim);
    sim.advance(450);
    EXPECT_EQ(sim.lockPhase(), 2);
    driving::tripleMenu(sim);
    EXPECT_EQ(sim.lockPhase(), 3);
    sim.advance(699);
    EXPECT_TRUE(sim.locked());
    sim.advance(1);
    EXPECT_FALSE(sim.locked());
    // advance does not draw, so the old view returns to the buffer only with this call.
    sim.render();
    EXPECT_EQ(picture(sim.buffer()), picture(before));
}

// Each step sets the level and then lets ms pass; the level is looked at after the clock has
// moved. So {true, 100} only starts the 25 ms count at 100 ms, and {true, 25} completes it. In the
// glitch case the level is seen pressed at 0, released at 10 and pressed again at 20; at 40 it has
// been stable for only 20 ms, so no press counts, while at 45 one does.
TEST(SimulatorMenuLevel, PressCountsAfter25MsOfStableLevel) {
    struct Step {
        bool pressed;
        uint32_t ms;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int clicks;
    };
    const Case cases[] = {
        {"a level seen in one step is not yet a press", {{true, 100}}, 0},
        {"24 ms after the step that saw it", {{true, 100}, {true, 24}}, 0},
        {"25 ms after the step that saw it", {{true, 100}, {true, 25}}, 1},
        {"held for a second is one press", {{true, 0}, {true, 25}, {true, 975}}, 1},
        {"release and press within 24 ms are not seen", {{true, 0}, {true, 25}, {false, 10}, {true, 10}, {true, 100}}, 1},
        {"release and press each stable make a second press",
         {{true, 0}, {true, 25}, {false, 0}, {false, 25}, {true, 0}, {true, 25}}, 2},
        {"a glitch restarts the debounce", {{true, 0}, {false, 10}, {true, 10}, {true, 20}}, 0},
        {"after a glitch the level counts 25 ms on", {{true, 0}, {false, 10}, {true, 10}, {true, 25}}, 1},
        {"a release alone is never a press", {{false, 0}, {false, 500}}, 0},
    };
    for (const Case& c : cases) {
        Simulator sim;
        for (const Step& step : c.steps) {
            sim.menuLevel(step.pressed);
            sim.advance(step.ms);
        }
        // The count can still be read because no case runs 1200 ms past its first press, so the
        // click window has not yet acted on it.
        EXPECT_EQ(kibbus::keyLock().clicks, c.clicks) << c.name;
    }
}

TEST(SimulatorSoundPopup, BoxShowsUntilJustBeforeItsExpiry) {
    // After the double click the popup is due for 900 ms from the advance that toggled the sound.
    struct Case {
        const char* name;
        void (*after)(Simulator&);
        bool shown;
    };
    const Case cases[] = {
        {"right after the toggle", [](Simulator&) {}, true},
        {"at expiry - 1", [](Simulator& sim) { sim.advance(899); }, true},
        {"at expiry", [](Simulator& sim) { sim.advance(900); }, false},
        {"while a new click window is open", [](Simulator& sim) { sim.key(driving::keyMenu); }, false},
        {"while the lock screen is shown", [](Simulator& sim) { driving::tripleMenu(sim); }, false},
    };
    const std::string boxPicture = soundOnBox();

    for (const Case& c : cases) {
        Simulator sim;
        driving::doubleMenu(sim);
        ASSERT_TRUE(sim.soundEnabled()) << c.name;
        c.after(sim);
        sim.render();
        const bool shown = popupArea(sim.buffer()) == boxPicture;
        EXPECT_EQ(shown, c.shown) << c.name;
        // Without the box, Home must be back in full, with no remains of the popup. The lock
        // screen has its own picture and is left out.
        if (!c.shown && sim.lockPhase() == 0) {
            EXPECT_EQ(picture(sim.buffer()), picture(brandFrame())) << c.name;
        }
    }
}

TEST(SimulatorSoundPopup, ShowsItsWholeTimeAcrossTheMillisecondWrap) {
    // The double click's window acts 1201 ms after the first click; the popup then shows 900 ms.
    constexpr uint32_t clickToToggleMs = 1201;
    // Toggle times around the wrap. From UINT32_MAX - 899 the deadline, 900 ms on, is exactly 0,
    // which must not read as no popup; from UINT32_MAX - 100 it is 799, a smaller number than the
    // toggle time. A toggle at 0 puts the wrap inside the click window instead.
    const uint32_t togglesAt[] = {kibbus::kStartMillis, UINT32_MAX - 899, UINT32_MAX - 100, UINT32_MAX, 0};
    struct Moment {
        uint32_t afterToggleMs;
        bool shown;
    };
    const Moment moments[] = {{0, true}, {450, true}, {899, true}, {900, false}, {2000, false}};
    const std::string boxPicture = soundOnBox();

    for (uint32_t toggleAt : togglesAt) {
        for (const Moment& moment : moments) {
            Simulator sim;
            // Unsigned subtraction wraps as needed: for a toggle at 0 the first click is at
            // 4294966095.
            simMillis = toggleAt - clickToToggleMs;
            driving::doubleMenu(sim);
            ASSERT_EQ(simMillis, toggleAt);
            ASSERT_TRUE(sim.soundEnabled());
            sim.advance(moment.afterToggleMs);
            sim.render();
            EXPECT_EQ(popupArea(sim.buffer()) == boxPicture, moment.shown)
                << "toggled at " << toggleAt << ", " << moment.afterToggleMs << " ms later";
        }
    }
}

TEST(SimulatorSoundPopup, PopupLeftWithItsScreenStaysGoneNearTheWrap) {
    Simulator sim;
    driving::doubleMenu(sim);
    sim.goToPage(0);  // the popup goes with the screen it belonged to
    EXPECT_NE(popupArea(sim.buffer()), soundOnBox());
    simMillis = UINT32_MAX - 450;  // within 900 ms before the wrap, where a cleared deadline of 0 would be due
    sim.render();
    EXPECT_NE(popupArea(sim.buffer()), soundOnBox());
}

TEST(SimulatorSoundPopup, SecondToggleSaysSoundOff) {
    Simulator sim;
    driving::doubleMenu(sim);
    driving::doubleMenu(sim);
    EXPECT_FALSE(sim.soundEnabled());
    sim.render();
    DesktopDisplay expected;
    expected.startFrame(0);
    varnel::render(expected, 2500);
    // The box covers the brand picture, so its inside has to be blanked in color 0 before border
    // and text are drawn in color 1.
    expected.setColor(0);
    expected.fillRect(2, 21, 124, 21);
    expected.setColor(1);
    expected.drawRect(2, 21, 124, 21);
    expected.drawTextCentered(64, 27, "SOUND OFF");
    EXPECT_EQ(picture(sim.buffer()), picture(expected.pixels));
}

// Page 7 is reached once directly and once by the joystick. Both pictures have to match, so the
// popup recorded on arrival must not appear.
TEST(SimulatorSoundPopup, PopupsOfOtherScreensAreNeverDrawn) {
    Simulator sim;
    sim.goToPage(7);
    const Frame page7 = snapshot(sim);
    sim.goToPage(6);
    sim.key(driving::keyRight);  // arriving on Recent adverts records its popup
    EXPECT_EQ(sim.pageIndex(), 7);
    EXPECT_EQ(picture(sim.buffer()), picture(page7));
}

namespace {

struct GuardedCase {
    const char* name;
    void (*op)(Simulator&);
    // Whether the call still redraws the screen although it is refused.
    bool renders;
};

const GuardedCase guardedCases[] = {
    {"showHome", [](Simulator& sim) { sim.showHome(); }, false},
    {"showSplash", [](Simulator& sim) { sim.showSplash(); }, false},
    {"showPreview", [](Simulator& sim) { sim.showPreview(); }, false},
    {"goToPage", [](Simulator& sim) { sim.goToPage(3); }, false},
    {"setLuxembourg", [](Simulator& sim) { sim.setLuxembourg(false); }, false},
    {"setAnimations", [](Simulator& sim) { sim.setAnimations(false); }, false},
    {"setSoundEnabled", [](Simulator& sim) { sim.setSoundEnabled(true); }, true},
    {"joystick right", [](Simulator& sim) { sim.key(driving::keyRight); }, true},
    {"enter", [](Simulator& sim) { sim.key(driving::keyEnter); }, true},
};

// The state that a refused call must leave alone. The defaulted comparison covers each field, so a
// field added here must also be filled, in the same order, in settingsOf.
struct Settings {
    int page;
    bool booting;
    bool luxembourg;
    bool animations;
    bool sound;
    int quickPage;
    bool operator==(const Settings&) const = default;
};

Settings settingsOf(const Simulator& sim) {
    return {sim.pageIndex(), sim.booting(), sim.luxembourg(), sim.animations(), sim.soundEnabled(), sim.quickPage()};
}

}  // namespace

// Each call comes while the keys are locked. The settings must stay as they were, and the buffer
// changes only for the calls that still draw. Unlocking afterwards must bring page 5 back exactly,
// so an effect that was merely held back would show.
TEST(SimulatorBusyGuards, LockedKeysRefuseInputAndSettings) {
    for (const GuardedCase& c : guardedCases) {
        Simulator sim;
        sim.goToPage(5);
        const Frame page5 = snapshot(sim);
        driving::tripleMenu(sim);  // Closing, drawn with the open padlock
        sim.advance(150);          // the padlock half closes, but nothing has drawn it yet
        const Frame stale = snapshot(sim);
        const Settings before = settingsOf(sim);

        c.op(sim);
        EXPECT_TRUE(settingsOf(sim) == before) << c.name;
        EXPECT_EQ(snapshot(sim) != stale, c.renders) << c.name;

        driving::tripleMenu(sim);
        sim.advance(700);
        sim.render();
        EXPECT_EQ(picture(sim.buffer()), picture(page5)) << c.name;
    }
}

// One MENU click opens the window and no time passes, so c.op meets it open. That alone is enough
// to refuse the call, although the lock screen has not been asked for.
TEST(SimulatorBusyGuards, OpenClickWindowRefusesInputAndSettings) {
    for (const GuardedCase& c : guardedCases) {
        Simulator sim;
        sim.goToPage(5);
        sim.key(driving::keyMenu);
        const Settings before = settingsOf(sim);
        c.op(sim);
        EXPECT_TRUE(settingsOf(sim) == before) << c.name;
    }
}

// The lock holds back keys and settings, not the world: UTC can be set, and the event and the
// reception each count one packet while phase 2 stays. A reset ends the lock.
TEST(SimulatorBusyGuards, ClockEventsReceptionAndResetGoOnWhileLocked) {
    Simulator sim;
    driving::tripleMenu(sim);
    sim.advance(450);
    sim.setUtc(1767225600);
    EXPECT_EQ(sim.utc(), 1767225600u);
    sim.event(Simulator::RxPacket);
    sim.receiveSimulated("#Public", "DEMO BOT", "hi", false, false, false);
    EXPECT_EQ(sim.rxCount(), 2u);
    EXPECT_EQ(sim.lockPhase(), 2);
    sim.resetPreservingSettings();
    EXPECT_FALSE(sim.locked());
    EXPECT_EQ(sim.lockPhase(), 0);
}

TEST(SimulatorGoToPage, ClosesQuickTxFromEveryOpenState) {
    struct Case {
        const char* name;
        void (*reach)(Simulator&);
        int state;
    };
    const Case cases[] = {
        {"menu",
         [](Simulator& sim) {
             sim.goToPage(6);
             sim.key(driving::keyEnter);
         },
         1},
        {"channels",
         [](Simulator& sim) {
             sim.goToPage(6);
             sim.key(driving::keyEnter);
             sim.key(driving::keyEnter);
         },
         2},
        {"preview", [](Simulator& sim) { driving::openTx(sim, 2, 0); }, 4},
        {"requested",
         [](Simulator& sim) {
             driving::openTx(sim, 2, 0);
             sim.key(driving::keyEnter);
         },
         5},
        {"waiting for a reply",
         [](Simulator& sim) {
             driving::openTx(sim, 2, 0);
             sim.key(driving::keyEnter);
             sim.advance(1);
             sim.advance(700);
         },
         10},
        {"channel not configured",
         [](Simulator& sim) {
             sim.setSimChannel(0, "#other");
             driving::openTx(sim, 0, 0);
         },
         8},
    };
    for (const Case& c : cases) {
        Simulator sim;
        c.reach(sim);
        ASSERT_EQ(sim.quickPage(), c.state) << c.name;
        // Not always 0: the waiting case has already sent once, and the check is that nothing is
        // added.
        const uint32_t sends = sim.simulatedSends();
        sim.goToPage(6);
        EXPECT_EQ(sim.quickPage(), 0) << c.name;
        EXPECT_EQ(sim.pageIndex(), 6) << c.name;
        sim.advance(1);
        EXPECT_EQ(sim.simulatedSends(), sends) << c.name;  // a request not yet handed over is dropped
        // Long enough for a reply wait to run out; one that was still alive would show state 12.
        sim.advance(30000);
        EXPECT_EQ(sim.quickPage(), 0) << c.name;  // an ended wait does not reopen anything
    }
}

// A refused page must not even redraw, so the expired sound box has to stay in the buffer. 13 is
// the first number past the last page.
TEST(SimulatorGoToPage, OutOfRangePagesChangeNothingAndDoNotRender) {
    for (int page : {-1, 13, INT_MIN, INT_MAX}) {
        Simulator sim;
        sim.goToPage(5);
        driving::doubleMenu(sim);
        sim.render();
        sim.advance(900);  // the sound box has expired, but nothing has drawn that yet
        const Frame stale = snapshot(sim);
        sim.goToPage(page);
        EXPECT_EQ(sim.pageIndex(), 5) << page;
        EXPECT_EQ(snapshot(sim), stale) << page;
    }
}

TEST(SimulatorGoToPage, ClosesTheMenuAndTheSplash) {
    Simulator sim;
    sim.goToPage(3);
    const Frame page3 = snapshot(sim);
    sim.goToPage(0);
    sim.key(driving::keyEnter);  // Enter on Home opens the menu
    sim.goToPage(3);
    EXPECT_EQ(picture(sim.buffer()), picture(page3));
    sim.showSplash();
    sim.goToPage(3);
    EXPECT_FALSE(sim.booting());
    EXPECT_EQ(picture(sim.buffer()), picture(page3));
}

// Settings, counters, simulated conditions, Quick TX and the lock are disturbed first, so that a
// leftover would show after the reset.
TEST(SimulatorReset, KeepsSettingsAndUtcClearsTheRest) {
    Simulator sim;
    sim.setLuxembourg(false);
    sim.setSoundEnabled(true);
    sim.setAnimations(false);
    sim.setUtc(1767225600);
    sim.advance(700);
    for (Simulator::Event e : {Simulator::RxPacket, Simulator::TxPacket, Simulator::RadioError, Simulator::BatteryLow,
                               Simulator::ChargingOn, Simulator::BleConnected, Simulator::GpsMoving,
                               Simulator::NoiseHigh, Simulator::PublicMissing, Simulator::TxFailureOn}) {
        sim.event(e);
    }
    sim.stressText();
    sim.showPreview();
    sim.goToPage(6);
    sim.menuLevel(true);  // still held while RESET is pressed
    driving::tripleMenu(sim);

    sim.resetPreservingSettings();

    EXPECT_EQ(simMillis, 0u);
    EXPECT_EQ(sim.utc(), 1767225600u);
    EXPECT_FALSE(sim.luxembourg());
    EXPECT_TRUE(sim.soundEnabled());
    EXPECT_FALSE(sim.animations());
    EXPECT_TRUE(sim.booting());
    EXPECT_FALSE(sim.locked());
    EXPECT_EQ(sim.quickPage(), 0);
    EXPECT_EQ(sim.rxCount(), 0u);
    EXPECT_EQ(sim.simulatedSends(), 0u);
    EXPECT_EQ(sim.previewCount(), 0);
    EXPECT_STREQ(sim.state(), "KUV");
    EXPECT_EQ(sim.pageIndex(), 0);

    sim.advance(500);  // the 700 ms carried before the reset are gone
    EXPECT_EQ(sim.utc(), 1767225600u);
    EXPECT_EQ(kibbus::keyLock().clicks, 0);  // the held level counts only after a new menuLevel(true)
    // 500 + 1999 = 2499 ms, one short of the splash's end. The last millisecond makes 2500 ms,
    // which also gives the 2 s of UTC checked below.
    sim.advance(1999);
    EXPECT_TRUE(sim.booting());
    sim.advance(1);
    EXPECT_FALSE(sim.booting());
    EXPECT_EQ(sim.utc(), 1767225602u);

    // Page 2 draws conditions that the getters above do not cover, such as noise, GPS and
    // Bluetooth.
    sim.goToPage(2);
    EXPECT_EQ(framecheck::rowBand(sim.buffer(), 29), framecheck::textBand(29, "R0 T0 E0"));
    EXPECT_EQ(framecheck::rowBand(sim.buffer(), 47), framecheck::textBand(47, "Noise est: not ready"));
    EXPECT_EQ(framecheck::rowBand(sim.buffer(), 56), framecheck::textBand(56, "GPS NO FIX BLE -"));

    driving::openTx(sim, 0, 0);  // channels and send failure are back to their defaults
    sim.key(driving::keyEnter);
    sim.advance(1);
    EXPECT_EQ(sim.simulatedSends(), 1u);
    EXPECT_EQ(sim.lastSimulatedChannel(), "#Public");
}

TEST(SimulatorAdvanceOrder, QuickTxPollRunsWhileKeysAreBusy) {
    struct Case {
        const char* name;
        void (*busyAfterConfirm)(Simulator&);
        uint32_t ms;
        int state;
        uint32_t sends;
    };
    const Case cases[] = {
        {"a MENU click cancels a send not yet handed over", [](Simulator& sim) { sim.key(driving::keyMenu); }, 1, 7, 0},
        {"the reply wait times out behind the lock",
         [](Simulator& sim) {
             // Hands the send over before the lock, which is why this case ends with one send; in
             // the case above the click comes first and the request ends as failed (7).
             sim.advance(1);
             driving::tripleMenu(sim);
         },
         30000, 12, 1},
    };
    for (const Case& c : cases) {
        Simulator sim;
        driving::openTx(sim, 2, 0);
        sim.key(driving::keyEnter);
        c.busyAfterConfirm(sim);
        // locked() is also true while a click window is open, which is what makes the first case
        // busy.
        ASSERT_TRUE(sim.locked()) << c.name;
        sim.advance(c.ms);
        EXPECT_EQ(sim.quickPage(), c.state) << c.name;
        EXPECT_EQ(sim.simulatedSends(), c.sends) << c.name;
    }
}

// Each showPreview adds a demo entry, and going Home keeps the earlier ones, so the second visit
// says 2. After a reset the count starts again at 1.
TEST(SimulatorScreens, PreviewCollectsDemoEntriesUntilReset) {
    DesktopDisplay unreadTwo;
    unreadTwo.startFrame(0);
    unreadTwo.setCursor(0, 0);
    unreadTwo.print("Unread: 2");

    Simulator sim;
    sim.showPreview();
    sim.showHome();
    sim.showPreview();
    sim.render();
    // Only the left 60 by 8 pixels are compared, because the expected display holds nothing but
    // the count.
    EXPECT_EQ(pixel_art::region(sim.buffer(), 0, 0, 60, 8), pixel_art::region(unreadTwo.pixels, 0, 0, 60, 8));
    EXPECT_EQ(framecheck::rowBand(sim.buffer(), 14), framecheck::textBand(14, "(D) DEMO NODE A:"));

    sim.resetPreservingSettings();
    sim.showPreview();
    sim.render();
    DesktopDisplay unreadOne;
    unreadOne.startFrame(0);
    unreadOne.setCursor(0, 0);
    unreadOne.print("Unread: 1");
    EXPECT_EQ(pixel_art::region(sim.buffer(), 0, 0, 60, 8), pixel_art::region(unreadOne.pixels, 0, 0, 60, 8));
}

TEST(SimulatorScreens, SplashPlaysFromItsFirstFrameThenHandsOverToHome) {
    Simulator sim;
    // Moves the clock off its start, so the 2500 ms have to count from the splash's first frame
    // and not from the clock itself.
    sim.advance(5000);
    sim.showSplash();  // renders its first frame now
    sim.advance(2499);
    EXPECT_TRUE(sim.booting());
    sim.advance(1);
    EXPECT_FALSE(sim.booting());
    sim.render();
    EXPECT_EQ(picture(sim.buffer()), picture(brandFrame()));
}

// Tells by the stale sound box whether a call draws: a redraw removes it, otherwise the buffer
// stays the same. Some calls, such as setUtc(sim.utc()), change no value and must draw all the
// same.
TEST(SimulatorRendering, OperationsThatChangeTheViewRenderOthersDoNot) {
    struct Case {
        const char* name;
        void (*op)(Simulator&);
        bool renders;
    };
    const Case cases[] = {
        {"advance", [](Simulator& sim) { sim.advance(0); }, false},
        {"menuLevel", [](Simulator& sim) { sim.menuLevel(true); }, false},
        {"showHome", [](Simulator& sim) { sim.showHome(); }, false},
        {"showPreview", [](Simulator& sim) { sim.showPreview(); }, false},
        {"seed", [](Simulator& sim) { sim.seed(); }, false},
        {"setSimChannel", [](Simulator& sim) { sim.setSimChannel(0, "#other"); }, false},
        {"setSimTxFailure", [](Simulator& sim) { sim.setSimTxFailure(true); }, false},
        {"selectKibbu", [](Simulator& sim) { sim.selectKibbu(3); }, false},
        {"key 0", [](Simulator& sim) { sim.key(0); }, true},
        {"setUtc", [](Simulator& sim) { sim.setUtc(sim.utc()); }, true},
        {"setLuxembourg", [](Simulator& sim) { sim.setLuxembourg(true); }, true},
        {"setSoundEnabled", [](Simulator& sim) { sim.setSoundEnabled(true); }, true},
        {"setAnimations", [](Simulator& sim) { sim.setAnimations(true); }, true},
        {"showSplash", [](Simulator& sim) { sim.showSplash(); }, true},
        {"goToPage", [](Simulator& sim) { sim.goToPage(0); }, true},
        {"setSimNoise", [](Simulator& sim) { sim.setSimNoise(0); }, true},
        {"setSimMotion", [](Simulator& sim) { sim.setSimMotion(false, -1, -1, 0); }, true},
        {"receiveSimulated", [](Simulator& sim) { sim.receiveSimulated("#bot", "B", "t", false, false, false); }, true},
        {"stressText", [](Simulator& sim) { sim.stressText(); }, true},
        {"resetPreservingSettings", [](Simulator& sim) { sim.resetPreservingSettings(); }, true},
    };
    for (const Case& c : cases) {
        Simulator sim;
        driving::doubleMenu(sim);
        sim.render();
        sim.advance(900);  // the sound box has expired, but nothing has drawn that yet
        const Frame stale = snapshot(sim);
        c.op(sim);
        EXPECT_EQ(snapshot(sim) != stale, c.renders) << c.name;
    }
}
