#pragma once

#include <cstdint>

#include "device/screens/HomePages.h"
#include "device/screens/UIScreen.h"
#include "device/screens/UITaskState.h"

namespace kibbus {
struct GroundMotion;

// Compass name of a direction index 0..7 ("N" .. "NW"); the index is taken modulo 8.
const char* courseDirection(uint32_t index);
}  // namespace kibbus

// One row of the Recent adverts table; only the name and the receive time are shown.
struct RecentAdvert {
    uint8_t identity[8];
    char name[32];
    uint32_t receivedAt;  // rtc_clock seconds
    uint8_t path[64];
};

// The main screen: the brand page, twelve status and settings pages and a page menu.
class HomeScreen : public UIScreen {
public:
    static constexpr uint8_t pageCount = static_cast<uint8_t>(HomePage::count);
    static constexpr uint8_t menuRows = 12;

    HomeScreen(UITaskState* task, uint32_t* clock, kibbus::GroundMotion* motion, NodePrefs* prefs)
        : task(task), clock(clock), motion(motion), prefs(prefs) {}

    int render(DisplayDriver& display) override;
    bool handleInput(char key) override;

    void renderBatteryIndicator(DisplayDriver& display, uint16_t millivolts);

    // Page shown by menu row `row` (taken modulo the number of rows).
    static uint8_t menuPage(uint32_t row);
    // Name of a page 0..12; "Unknown" for anything else.
    static const char* pageName(int page);

    UITaskState* task;
    uint32_t* clock;
    kibbus::GroundMotion* motion;  // null means no GPS data
    NodePrefs* prefs;

    // Navigation state; the host may set pageIndex and menuOpen directly to jump to a page.
    uint8_t pageIndex = 0;
    bool menuOpen = false;
    uint8_t menuCursor = 0;

    // Newest first. Until the radio hears an advert the page shows its demo row instead.
    RecentAdvert recentAdverts[4] = {};
    bool advertHeard = false;
    uint32_t lastDiscoveryAt = 0;

    // A received advert goes to the top of the table; a node heard again moves up, the oldest drops out.
    void noteAdvert(const char* name, uint32_t receivedAt);

    // A discovery counts as running for 5000 ms after each accepted request.
    bool discoveryRunning() const;

private:
    void renderMenu(DisplayDriver& display);
    void renderFrame(DisplayDriver& display);

    void writePopup(const char* text, uint32_t durationMs);
    bool handleMenuKey(char key);
    bool stepPage(char key);
    void enter(EnterAction action);
};
