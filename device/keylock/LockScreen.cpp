/*
 * Chooses the padlock frame, texts and redraw interval from the lock's phase and the time spent in
 * it. It only reads the lock, so KeyLock::update has to run first for the phase to be current.
 */
#include "device/keylock/LockScreen.h"

namespace kibbus {

namespace {

constexpr const char* lockedStatus = "KEYS LOCKED";
constexpr const char* lockedHint = "3x MENU TO UNLOCK";
constexpr const char* unlockedStatus = "KEYS UNLOCKED";
constexpr const char* unlockedHint = "Zurueck zur Ansicht";

// The shackle closes over the Closing phase and opens over the Opening phase.
int closingFrame(uint32_t elapsed) { return elapsed < 150 ? 2 : (elapsed < 300 ? 1 : 0); }
int openingFrame(uint32_t elapsed) { return elapsed < 100 ? 0 : (elapsed < 200 ? 1 : 2); }

}  // namespace

LockView lockView(const KeyLock& lock, uint32_t now) {
    // Unsigned subtraction stays right when the millisecond counter wraps.
    const uint32_t elapsed = now - lock.phaseSince;
    switch (lock.phase) {
    case KeyLock::Closing: return {closingFrame(elapsed), lockedStatus, lockedHint, 100};
    case KeyLock::Locked: return {0, lockedStatus, lockedHint, 1000};
    case KeyLock::Opening: return {openingFrame(elapsed), unlockedStatus, unlockedHint, 100};
    // Open and Unlocked both land here, without a padlock.
    default: return {-1, unlockedStatus, unlockedHint, 100};
    }
}

}  // namespace kibbus
