#pragma once

#include <cstdint>

class DisplayDriver;
class HomeScreen;

// The home screen's pages by id; the id is the page's place in the row of pages.
enum class HomePage : uint8_t {
    home,
    timezone,
    liveRadio,
    sound,
    gpsCourse,
    diagnostics,
    messages,
    recentAdverts,
    radio,
    bluetooth,
    advertise,
    gps,
    discovery,
    count,
};

// What Enter does on a page.
enum class EnterAction : uint8_t {
    none,
    openMenu,
    toggleTimezone,
    toggleSound,
    openQuickTx,
    toggleBluetooth,
    sendAdvert,
    toggleGps,
    startDiscovery,
};

// Draws a page's body below the title frame.
using PageBody = void (*)(HomeScreen&, DisplayDriver&);

// Everything that sets one page apart from the others.
struct HomePageRow {
    HomePage id;
    const char* name;
    PageBody body = nullptr;  // null: nothing below the frame
    int refreshMs = 5000;     // how soon the page wants to be drawn again
    EnterAction enter = EnterAction::none;
    const char* arrivalPopup = nullptr;  // shown for 800 ms when Right or Next steps onto the page
    // The brand animation fills the screen without the title frame; Up, Down and the
    // second Enter key open the page menu.
    bool brand = false;
    bool quickTxTakesKeys = false;  // while Quick TX is open, it gets every key
    int discoveringRefreshMs = 0;   // refresh while a discovery runs; 0 keeps refreshMs
};

// The row of page `page`; for any number that is not a page, a row named "Unknown" with no body.
const HomePageRow& homePage(int page);
