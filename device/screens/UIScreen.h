#pragma once

#include "device/display/DisplayDriver.h"

// Device key codes as a screen receives them: compare against the char handed to handleInput.
constexpr char keyEnter = 13;
constexpr char keyEnterAlt = 10;
constexpr char keyBack = 27;
constexpr char keyLeft = static_cast<char>(180);
constexpr char keyUp = static_cast<char>(181);
constexpr char keyDown = static_cast<char>(182);
constexpr char keyRight = static_cast<char>(183);
constexpr char keyNext = static_cast<char>(241);
constexpr char keyPrev = static_cast<char>(242);

// A screen takes turns on the display; the host owns every screen as a member.
class UIScreen {
public:
    // Draws the whole screen into an already started frame; returns a refresh hint in ms.
    virtual int render(DisplayDriver& display) = 0;
    virtual bool handleInput(char key) { (void)key; return false; }
    virtual void poll() {}

protected:
    // Screens are never deleted through the base, so the destructor stays non-virtual.
    ~UIScreen() = default;
};
