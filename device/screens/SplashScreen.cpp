#include "device/screens/SplashScreen.h"

#include "device/hal/Clock.h"
#include "device/screens/BrandAnimation.h"

int SplashScreen::render(DisplayDriver& display) {
    // The run time counts from the first frame drawn, not from becoming current.
    if (!started) {
        startedAt = simMillis;
        started = true;
    }
    const uint32_t elapsed = simMillis - startedAt;
    varnel::render(display, static_cast<uint16_t>(elapsed < durationMs ? elapsed : durationMs));
    return 100;
}

void SplashScreen::poll() {
    if (started && simMillis - startedAt >= durationMs) task->homeRequested = 1;
}
