#pragma once

#include "device/keylock/KeyLock.h"

#include <cstdint>

namespace kibbus {

// What the lock screen shows for a phase at a time within it; pure data, no drawing.
struct LockView {
    int padlockFrame;  // 0 shut, 1 half open, 2 open, -1 no padlock
    const char* status;
    const char* hint;
    uint32_t refreshMs;
};

LockView lockView(const KeyLock& lock, uint32_t now);

// Padlock with its top-left corner at (x, y) in the current colour: frame 0 shut, 1 half, 2 open.
template <class Display>
void pixelLock(Display& display, int x, int y, unsigned frame) {
    display.drawRect(x, y + 6, 10, 7);
    display.fillRect(x + 4, y + 9, 2, 2);
    const int legTop = frame == 0 ? 0 : (frame == 1 ? 2 : 4);
    display.fillRect(x + 2, y + legTop, 2, 6 - legTop);
    display.fillRect(x + 3, y, 4, 2);
    if (frame == 0) {
        display.fillRect(x + 6, y + 1, 2, 5);
    } else {
        display.fillRect(x + 7, y, 3, 2);
        display.fillRect(x + 9, y + 1, 2, 2);
    }
}

// Draws the lock screen for the lock's phase at now; returns the suggested ms until the next frame.
template <class Display>
uint32_t renderClassicLock(Display& display, const KeyLock& lock, const char* title, uint32_t now) {
    const LockView view = lockView(lock, now);
    display.setColor(1);
    display.setTextSize(1);
    display.drawTextCentered(64, 0, title);
    if (view.padlockFrame >= 0) pixelLock(display, 59, 22, static_cast<unsigned>(view.padlockFrame));
    display.drawTextCentered(64, 45, view.status);
    display.drawTextCentered(64, 56, view.hint);
    return view.refreshMs;
}

}  // namespace kibbus
