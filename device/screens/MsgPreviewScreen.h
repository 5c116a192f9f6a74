#pragma once

#include "device/screens/UIScreen.h"
#include "device/screens/UITaskState.h"

#include <cstdint>

struct PreviewEntry {
    uint32_t timestamp;  // rtc_clock when added
    char origin[62];
    char text[78];
};
static_assert(sizeof(PreviewEntry) == 144, "a preview entry is 144 bytes");

// Newest unread message of a ring of 32, with sender and age; stepping right goes one older.
class MsgPreviewScreen : public UIScreen {
public:
    static constexpr int32_t ringSize = 32;
    static constexpr const char* demoSender = "DEMO NODE A";
    static constexpr const char* demoText = "SIMULATION: Demo message";

    UITaskState* task;
    const uint32_t* clock;
    int32_t unreadCount = 0;
    int32_t head = ringSize - 1;  // the first entry lands at index 0
    PreviewEntry entries[ringSize] = {};

    MsgPreviewScreen(UITaskState* taskState, const uint32_t* rtcClock) : task(taskState), clock(rtcClock) {}

    // Adds the newest entry, stamped with the clock; overwrites the oldest when the ring is full.
    void addEntry(const char* sender, const char* text);

    int render(DisplayDriver& display) override;
    bool handleInput(char key) override;
};
