#include "device/keylock/KeyLock.h"

namespace kibbus {

void KeyLock::update(uint32_t now) {
    if (clicks != 0 && now - firstClickAt > clickWindowMs) {
        // Clicks made while locked or animating are dropped with their window.
        if (phase == Unlocked) pending = clicks;
        clicks = 0;
    }
    if (phase == Closing && now - phaseSince >= closingMs) {
        phase = Locked;
        phaseSince = now;
    }
    if (phase == Opening && now - phaseSince >= openingMs) {
        phase = Open;
        // Advanced by the nominal step so that one late update can roll through Open as well.
        phaseSince += openingMs;
    }
    if (phase == Open && now - phaseSince >= openMs) {
        phase = Unlocked;
        phaseSince = now;
    }
}

void KeyLock::menuPress(uint32_t now) {
    update(now);
    if (pressSeen && now - lastPressAt < pressDebounceMs) return;
    lastPressAt = now;
    pressSeen = 1;
    if (clicks == 0) {
        clicks = 1;
        firstClickAt = now;
        return;
    }
    if (++clicks < 3) return;
    clicks = 0;
    pending = 0;
    phase = phase == Unlocked ? Closing : Opening;
    phaseSince = now;
}

KeyLock& keyLock() {
    static KeyLock lock;
    return lock;
}

}  // namespace kibbus
