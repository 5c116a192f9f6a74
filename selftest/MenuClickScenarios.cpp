/*
 * Checks how MENU clicks are told apart: two toggle the sound, three lock or unlock. A double
 * click can be decided only once the window for a third has passed, which is more than 1200 ms
 * after the first click, so the checks sit on both sides of that limit. The long scenario carries
 * one Simulator through successive states, and its steps rely on the sound and lock state left by
 * those before.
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

void doubleMenuSoundToggleLockAndReset(SelfTestRun& run) {
    run.beginGroup("Double MENU sound toggle, lock and reset");
    Simulator simulator;
    const int radio = page("Radio");
    simulator.goToPage(radio);

    expect(!simulator.soundEnabled(), "Default simulated sound is off");

    scripted::menuKeyThenAdvance(simulator, 100);
    // Back arrives inside the window too; the page check below shows that it did not navigate.
    press(simulator, keyBack);
    press(simulator, keyEnter);  // dropped: the click window is open
    simulator.advance(1100);     // the first click lies exactly 1200 ms back
    expect(!simulator.soundEnabled(), "No early sound toggle at 1200ms");

    // One more millisecond makes 1201 and closes the window, which is when the toggle happens.
    simulator.advance(1);
    expect(simulator.soundEnabled() && !simulator.locked() && simulator.pageIndex() == radio &&
               simulator.simulatedSends() == 0,
           "Double MENU toggles sound once without Back or TX");
    image(simulator, "double-menu-sound-on", run);
    // Lets the sound notice go, so the next image shows the page again.
    simulator.advance(901);
    image(simulator, "double-menu-sound-on-restored", run);

    scripted::menuKeyThenAdvance(simulator, 100);
    // 100 + 1101 = 1201 ms after the first click, the earliest moment the toggle can be seen.
    scripted::menuKeyThenAdvance(simulator, 1101);
    expect(!simulator.soundEnabled() && simulator.pageIndex() == radio,
           "Second double toggles sound off without navigation");
    image(simulator, "double-menu-sound-off", run);
    simulator.advance(901);
    image(simulator, "double-menu-sound-off-restored", run);

    // A toggle still pending from the earlier clicks would turn the sound back on here.
    simulator.advance(2000);
    expect(!simulator.soundEnabled(), "No deferred repeated toggle");

    // Starting with sound on makes a double click wrongly seen inside the triple one show up as
    // sound off.
    simulator.setSoundEnabled(true);
    scripted::menuKeyThenAdvance(simulator, 120);
    scripted::menuKeyThenAdvance(simulator, 120);
    // The lock is in force 120 + 120 + 450 = 690 ms after the first click, so three clicks need
    // not wait for the window to end.
    scripted::menuKeyThenAdvance(simulator, 450);
    expect(simulator.locked() && simulator.soundEnabled(), "Triple MENU locks without toggling sound");

    scripted::menuKeyThenAdvance(simulator, 100);
    // Waits 1301 ms from the first click, so a toggle merely delayed would be caught as well.
    scripted::menuKeyThenAdvance(simulator, 1201);
    expect(simulator.locked() && simulator.soundEnabled(), "Double while locked does not change sound");

    scripted::menuKeyThenAdvance(simulator, 120);
    scripted::menuKeyThenAdvance(simulator, 120);
    scripted::menuKeyThenAdvance(simulator, 700);
    expect(!simulator.locked() && simulator.soundEnabled() && simulator.pageIndex() == radio,
           "Unlock preserves sound and previous page");

    simulator.resetPreservingSettings();
    expect(simulator.soundEnabled() && simulator.booting(), "Normal reset preserves enabled sound");

    simulator.advance(2500);
    // The reset is repeated with sound off, since keeping only the enabled state could also mean
    // that a reset switches it on.
    simulator.setSoundEnabled(false);
    simulator.resetPreservingSettings();
    expect(!simulator.soundEnabled(), "Normal reset preserves muted sound");
}

// Sound starts off, so finding it on proves the double click was recognised, while the unchanged
// page and zero sends prove it did nothing else.
void doubleMenuInQuickTxPreview() {
    Simulator simulator;
    scripted::openTx(simulator, 0, 0);
    const int preview = simulator.quickPage();
    scripted::menuKeyThenAdvance(simulator, 100);
    scripted::menuKeyThenAdvance(simulator, 1101);
    expect(simulator.soundEnabled() && simulator.quickPage() == preview && simulator.simulatedSends() == 0,
           "Double MENU in Quick TX preview does not Back, confirm or transmit");
}

// Uses raw button levels instead of ready-made clicks, so each press has to pass the debouncing
// first.
void physicalPressesToggleSoundOnce() {
    Simulator simulator;
    scripted::holdMenuLevel(simulator, true);
    scripted::holdMenuLevel(simulator, false);
    scripted::holdMenuLevel(simulator, true);
    scripted::holdMenuLevel(simulator, false);
    simulator.advance(1201);
    expect(simulator.soundEnabled() && !simulator.locked() && simulator.simulatedSends() == 0,
           "Two debounced physical presses produce one sound toggle");

    scripted::holdMenuLevel(simulator, true);  // and the button stays down
    // 2000 ms outlasts the click window; another toggle would turn the sound off again.
    simulator.advance(2000);
    expect(simulator.soundEnabled(), "Held key is not another double click");
}

}  // namespace

void menuClicksAndSound(SelfTestRun& run) {
    doubleMenuSoundToggleLockAndReset(run);
    doubleMenuInQuickTxPreview();
    physicalPressesToggleSoundOnce();
}

}  // namespace selftest
