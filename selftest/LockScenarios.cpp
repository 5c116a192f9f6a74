/*
 * Drives the lock through scripted MENU clicks and checks that it closes, blocks and opens without
 * sending anything. Two routes lead in: timed clicks for the fixtures, and raw button levels for
 * the debounced presses. Simulated time moves by explicit steps, so the images depend on the exact
 * order of clicks, advances and captures. Independent cases start from a new Simulator, so no lock
 * carries over.
 */
#include "selftest/Scenarios.h"

#include "device/screens/UIScreen.h"
#include "selftest/Expect.h"
#include "selftest/Fixture.h"
#include "selftest/Steps.h"
#include "simulator/ScriptedInput.h"
#include "simulator/Simulator.h"

namespace selftest {

namespace {

// The fixtures' clicks are a slower hand's than the scripted default.
constexpr uint32_t fixtureClickSpacingMs = 120;

void classicLockFixtures(SelfTestRun& run) {
    run.beginGroup("Classic lock fixtures");
    Simulator simulator;
    const int radio = page("Radio");
    simulator.goToPage(radio);

    scripted::tripleMenu(simulator, fixtureClickSpacingMs);
    image(simulator, "classic-lock-closing", run);
    // The first image catches the closing at once, this one the state 450 ms later.
    simulator.advance(450);
    image(simulator, "classic-lock-locked", run);

    // Received between closing and opening; the count of 1 shows that the lock stops input but not
    // reception.
    simulator.receiveSimulated("#Public", "DEMO NODE", "SIMULATION RX while classic lock", false, false, false);
    expect(simulator.locked() && simulator.rxCount() == 1, "Classic lock keeps reception active");

    scripted::tripleMenu(simulator, fixtureClickSpacingMs);
    image(simulator, "classic-lock-opening", run);
    simulator.advance(300);
    image(simulator, "classic-lock-open", run);
    // With the 300 ms above, the view is back 700 ms after the opening image.
    simulator.advance(400);
    expect(!simulator.locked() && simulator.pageIndex() == radio && simulator.simulatedSends() == 0,
           "Classic lock restores view without TX");
    image(simulator, "classic-lock-restored", run);
}

void onlyThreePressesLock() {
    {
        Simulator simulator;
        for (int i = 0; i < 3; ++i) {
            scripted::holdMenuLevel(simulator, true);
            scripted::holdMenuLevel(simulator, false);
        }
        expect(simulator.locked(), "Three physical debounced presses activate lock");
    }
    Simulator simulator;
    scripted::menuKeyThenAdvance(simulator, 100);
    // The first click now lies 100 + 1201 = 1301 ms back, beyond the 1200 ms click window, so the
    // pair has been decided.
    scripted::menuKeyThenAdvance(simulator, 1201);
    expect(!simulator.locked(), "Double-click does not lock simulator");

    simulator.menuLevel(true);
    // 100 steps of 20 ms hold the button for 2000 ms.
    for (int i = 0; i < 100; ++i) simulator.advance(20);
    expect(simulator.lockPhase() == 0, "Held physical menu never locks");
    simulator.menuLevel(false);
    simulator.advance(30);
}

}  // namespace

void classicLock(SelfTestRun& run) {
    classicLockFixtures(run);
    onlyThreePressesLock();
}

void lockedConfirmationAndReset(SelfTestRun&) {
    Simulator simulator;
    scripted::openTx(simulator, 1, 0);
    scripted::menuKeyThenAdvance(simulator, 120);
    scripted::menuKeyThenAdvance(simulator, 120);
    scripted::menuKeyThenAdvance(simulator, 450);
    // The preview was open before the lock closed, so these presses meet a screen on which Enter
    // normally confirms.
    for (int i = 0; i < 5; ++i) press(simulator, keyEnter);
    expect(simulator.simulatedSends() == 0, "Quick TX confirmation fully blocked while locked");

    simulator.setLuxembourg(true);
    // No time is advanced between this reading and the check, so the clock must match exactly
    // after the reset.
    const uint32_t utc = simulator.utc();
    simulator.resetPreservingSettings();
    expect(!simulator.locked() && simulator.booting() && simulator.utc() == utc && simulator.simulatedSends() == 0,
           "Normal reset clears volatile lock without deleting settings");
}

}  // namespace selftest
