#pragma once

#include "device/screens/UIScreen.h"
#include "device/screens/UITaskState.h"

#include <cstdint>

// Plays the brand animation once from its first frame, then asks the host for the home screen.
class SplashScreen : public UIScreen {
public:
    static constexpr uint32_t durationMs = 2500;

    UITaskState* task;
    uint32_t startedAt = 0;
    bool started = false;

    explicit SplashScreen(UITaskState* taskState) : task(taskState) {}

    int render(DisplayDriver& display) override;
    void poll() override;
};
