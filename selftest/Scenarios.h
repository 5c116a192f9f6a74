#pragma once

#include "selftest/SelfTestRun.h"

namespace selftest {

// The scenario groups, each run as one step of the self-test. A step covers the groups that
// share one simulator or one test machine; the runner calls them in this order.

// Line breaks and exact-width rows; the MENU level debounce on a held button.
void textRowsAndHeldButton(SelfTestRun& run);
// Quick TX on the self-test's own back-end: preset matrix, reply correlation, receive ring,
// a pending MENU click cancelling a requested send.
void quickTxOnTestBackend(SelfTestRun& run);
// Double MENU sound toggle, lock and reset; double MENU in the Quick TX preview; physical presses.
void menuClicksAndSound(SelfTestRun& run);
// Classic lock fixtures; three presses lock, a double click and a held key do not.
void classicLock(SelfTestRun& run);
// One fixture per home page, then the GPS course page in four motion states.
void homePagesAndGpsCourse(SelfTestRun& run);
// The noise display at five values, then the Radio page with an unknown noise floor.
void noiseFixtures(SelfTestRun& run);
// Channel and preset menus, then preview, request and acceptance of every preset.
void quickTxMenusAndPresets(SelfTestRun& run);
// Missing channel, shuffled slots, send failure, group replies, reply wait and timeout.
void quickTxOnSimulator(SelfTestRun& run);
// Confirmation blocked while locked; a normal reset clears the lock. Runs last.
void lockedConfirmationAndReset(SelfTestRun& run);

}  // namespace selftest
