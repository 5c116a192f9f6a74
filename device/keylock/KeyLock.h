#pragma once

#include <cstdint>

namespace kibbus {

// MENU multi-click and key lock state; one process-wide instance, all zero when idle.
struct KeyLock {
    enum Phase : uint8_t { Unlocked = 0, Closing = 1, Locked = 2, Opening = 3, Open = 4 };

    static constexpr uint32_t pressDebounceMs = 30;
    static constexpr uint32_t clickWindowMs = 1200;
    static constexpr uint32_t closingMs = 450;
    static constexpr uint32_t openingMs = 300;
    static constexpr uint32_t openMs = 400;

    uint8_t phase = Unlocked;
    uint32_t firstClickAt = 0;
    uint32_t lastPressAt = 0;
    uint32_t phaseSince = 0;
    uint8_t clicks = 0;   // clicks in the open window; 0 means no window is open
    uint8_t pending = 0;  // clicks of a window that expired while Unlocked, not yet acted on
    uint8_t pressSeen = 0;

    // Expires the click window and moves the lock animation on; all differences wrap as unsigned.
    void update(uint32_t now);
    // One MENU press at now: debounced, counted, and on the third click locks or unlocks.
    void menuPress(uint32_t now);
    // Keys are refused while locked, animating or while a click window is open.
    bool busy() const { return phase != Unlocked || clicks != 0; }
    // Back to the power-on state: Unlocked, no window, nothing pending.
    void clear() { *this = KeyLock{}; }
};

// The one key lock of the device.
KeyLock& keyLock();

}  // namespace kibbus
