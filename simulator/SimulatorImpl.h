#pragma once

#include <cstdint>

#include "device/display/DesktopDisplay.h"
#include "device/screens/HomeScreen.h"
#include "device/screens/MsgPreviewScreen.h"
#include "device/screens/SplashScreen.h"
#include "device/screens/UIScreen.h"
#include "device/screens/UITaskState.h"
#include "simulator/Simulator.h"

// Everything one simulated device owns besides its process-wide statics; the normal
// reset replaces the whole object, so the screens' pointers into it never dangle.
struct Simulator::Impl {
    DesktopDisplay display;
    NodePrefs nodePrefs;
    UITaskState task;
    HomeScreen home;
    SplashScreen splash;
    MsgPreviewScreen preview;
    UIScreen* currentScreen;

    uint32_t carryMs = 0;     // advanced milliseconds not yet carried into rtc_clock
    uint8_t lowBattery = 0;   // kept next to charging: both are copied into the mascot record together
    uint8_t charging = 0;
    uint8_t menuSeen = 0;     // last raw MENU level seen by advance
    uint8_t menuStable = 0;   // debounced MENU level
    uint32_t menuSeenAt = 0;  // simMillis at which menuSeen last changed
    uint8_t menuInput = 0;    // raw MENU level from menuLevel (1 pressed)

    Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
};
