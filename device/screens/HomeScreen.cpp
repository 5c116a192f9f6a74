/*
 * Runs the home screen: it draws either the page menu or the current page, and turns keys into
 * page steps, menu moves and actions. Both render and handleInput look at menuOpen first, then at
 * the current page's row from homePage, so most differences between pages come from that table and
 * not from code here. Actions change the task flags, the preferences or the mesh counters that the
 * page bodies read on the next draw. Popups travel to the host through the shared task state.
 */
#include "device/screens/HomeScreen.h"

#include <cstdio>
#include <cstring>

#include "device/hal/Brand.h"
#include "device/hal/Clock.h"
#include "device/hal/DeviceRecords.h"
#include "device/messaging/DeviceQuickTx.h"
#include "device/messaging/MeshMessages.h"
#include "device/screens/BrandAnimation.h"
#include "device/screens/Icons.h"
#include "device/screens/UIColor.h"

namespace {

// The Home page has no row; the most used pages come first.
constexpr HomePage menuOrder[HomeScreen::menuRows] = {
    HomePage::messages, HomePage::liveRadio, HomePage::recentAdverts, HomePage::radio,
    HomePage::bluetooth, HomePage::gps, HomePage::gpsCourse, HomePage::advertise,
    HomePage::discovery, HomePage::diagnostics, HomePage::timezone, HomePage::sound,
};

// Used both to show a discovery as running and to hold back a new request.
constexpr uint32_t discoveryHoldMs = 5000;

}  // namespace

uint8_t HomeScreen::menuPage(uint32_t row) { return static_cast<uint8_t>(menuOrder[row % menuRows]); }

const char* HomeScreen::pageName(int page) { return homePage(page).name; }

// Differences, not sums, so the hold also holds across the wrap of simMillis.
bool HomeScreen::discoveryRunning() const { return simMillis - lastDiscoveryAt < discoveryHoldMs; }

void HomeScreen::noteAdvert(const char* name, uint32_t receivedAt) {
    constexpr int rows = sizeof recentAdverts / sizeof recentAdverts[0];
    if (!advertHeard) memset(recentAdverts, 0, sizeof recentAdverts);  // the demo row goes
    advertHeard = true;
    int from = rows - 1;  // a new name pushes the oldest row out
    for (int k = 0; k < rows; ++k) {
        // Comparing at most 31 characters matches how names are cut when stored, so a longer name
        // still finds its own row. A null name counts as empty and matches the first unused row.
        if (strncmp(recentAdverts[k].name, name ? name : "", sizeof recentAdverts[k].name - 1) == 0) {
            from = k;
            break;
        }
    }
    // Only the rows above the match move down. For a match in row 2, rows 0 and 1 become 1 and 2
    // while row 3 stays; for a match in row 0 nothing moves.
    memmove(&recentAdverts[1], &recentAdverts[0], sizeof recentAdverts[0] * static_cast<size_t>(from));
    RecentAdvert& top = recentAdverts[0];
    // After the shift this row still holds the previous top node, whose identity and path must not
    // stay under the new name.
    memset(&top, 0, sizeof top);
    snprintf(top.name, sizeof top.name, "%s", name ? name : "");
    top.receivedAt = receivedAt;
}

int HomeScreen::render(DisplayDriver& display) {
    if (menuOpen) {
        renderMenu(display);
        return 1000;
    }
    const HomePageRow& page = homePage(pageIndex);
    if (page.brand) {
        // 2500 ms is where the splash animation stops, so the Home page shows its final picture.
        varnel::render(display, 2500);
        return page.refreshMs;
    }
    renderFrame(display);
    if (page.body) page.body(*this, display);
    return page.discoveringRefreshMs != 0 && discoveryRunning() ? page.discoveringRefreshMs : page.refreshMs;
}

void HomeScreen::renderMenu(DisplayDriver& display) {
    display.setColor(UIColor::primary_txt);
    display.setTextSize(1);
    display.drawTextEllipsized(0, 0, 128, brand::appName);
    display.fillRect(0, 10, 128, 1);

    // Rounds down to a group of four: cursor 6 gives first 4 and shows rows 4 to 7. As 12 rows
    // divide evenly by four, the last group is full too.
    const uint32_t first = menuCursor / 4 * 4;
    for (uint32_t k = 0; k < 4; ++k) {
        const uint32_t row = first + k;
        char line[32];
        snprintf(line, sizeof line, "%c %s", row == menuCursor ? '>' : ' ', pageName(menuPage(row)));
        display.drawTextEllipsized(0, 15 + 12 * k, 128, line);
    }
}

void HomeScreen::renderFrame(DisplayDriver& display) {
    display.setColor(UIColor::title_bkg);
    display.fillRect(0, 0, display.width, 12);

    display.setTextSize(1);
    display.setColor(UIColor::title_txt);
    char title[32];
    display.translateUTF8ToBlocks(title, brand::appName, sizeof title);
    display.drawTextEllipsized(0, 2, 78, title);

    // One of two fixed voltages is shown: 3300 mV gives 25 percent and 3984 mV gives 82.
    renderBatteryIndicator(display, kuvBatteryMv ? 3300 : 3984);

    // With equal title and window backgrounds the dots would be invisible in the background
    // colour, so they take the text colour.
    display.setColor(UIColor::title_bkg == UIColor::window_bkg ? UIColor::title_txt : UIColor::title_bkg);
    // Thirteen dots at a pitch of 10 span 124 pixels, which starts them at x 3 on a 128-pixel
    // display.
    const int x0 = display.width / 2 - 61;
    for (int i = 0; i < pageCount; ++i) {
        if (i == pageIndex) {
            display.fillRect(x0 + 10 * i, 13, 4, 4);
        } else {
            display.fillRect(x0 + 10 * i + 1, 14, 2, 2);
        }
    }
}

void HomeScreen::renderBatteryIndicator(DisplayDriver& display, uint16_t millivolts) {
    // Linear from 3000 mV (0 percent) to 4200 mV (100 percent); the next line clamps voltages
    // outside that range.
    int32_t percent = (int32_t{millivolts} * 100 - 300000) / 1200;
    percent = percent < 0 ? 0 : percent > 100 ? 100 : percent;

    const int w = display.width;
    display.setColor(UIColor::title_txt);
    display.drawRect(w - 29, 0, 24, 10);
    display.fillRect(w - 5, 2, 3, 5);
    // Multiplying by 103 and shifting by 9 is close to dividing by five: 100 percent fills 20
    // pixels and 82 percent 16, which stays inside the 24-pixel outline.
    display.fillRect(w - 27, 2, (percent * 103) >> 9, 6);

    if (chargeStatus == 1) {
        display.setColor(UIColor::title_txt);
        display.drawXbm(w - 38, 1, percent > 94 ? plug_icon : charging_icon, 8, 8);
    }
    if (task->muted) {
        display.setColor(UIColor::warning_txt);
        // Moves nine pixels left during charging to leave room for the charge icon.
        display.drawXbm(chargeStatus != 0 ? w - 47 : w - 38, 1, muted_icon, 8, 8);
    }
}

// The text is cut to 79 characters, and a new popup replaces the one before it. popupUntil is a
// point on the simMillis clock, not a duration.
void HomeScreen::writePopup(const char* text, uint32_t durationMs) {
    snprintf(task->popupText, sizeof task->popupText, "%s", text);
    task->popupUntil = simMillis + durationMs;
}

bool HomeScreen::handleInput(char key) {
    if (menuOpen) return handleMenuKey(key);

    const HomePageRow& page = homePage(pageIndex);
    // Must come before the Enter and Back checks, or Back would open the page menu instead of
    // reaching Quick TX.
    if (page.quickTxTakesKeys && kibbus::quickTx.isOpen()) {
        kibbus::quickTx.input(static_cast<uint8_t>(key), messageMesh, simMillis);
        return true;
    }
    if (key == keyEnter && page.enter != EnterAction::none) {
        enter(page.enter);
        return true;
    }
    if (key == keyBack) {
        menuOpen = true;
        // Returning to Home under the menu means that a second Back, which only closes the menu,
        // ends on the Home page.
        pageIndex = 0;
        return true;
    }
    if (page.brand && (key == keyUp || key == keyDown || key == keyEnterAlt)) {
        menuOpen = true;
        return true;
    }
    return stepPage(key);
}

// Reports every key as handled, so nothing reaches the page behind the open menu.
bool HomeScreen::handleMenuKey(char key) {
    if (key == keyEnter || key == keyEnterAlt) {
        pageIndex = menuPage(menuCursor);
        menuOpen = false;
    } else if (key == keyBack) {
        menuOpen = false;
    } else if (key == keyDown || key == keyRight || key == keyNext) {
        menuCursor = (menuCursor + 1) % menuRows;
    } else if (key == keyUp || key == keyLeft || key == keyPrev) {
        // Adding menuRows before subtracting keeps the value from going negative: cursor 0 becomes
        // 11. stepPage goes backwards the same way.
        menuCursor = (menuCursor + menuRows - 1) % menuRows;
    }
    return true;
}

bool HomeScreen::stepPage(char key) {
    if (key == keyLeft || key == keyPrev) {
        pageIndex = (pageIndex + pageCount - 1) % pageCount;
        return true;
    }
    if (key == keyRight || key == keyNext) {
        pageIndex = (pageIndex + 1) % pageCount;
        if (const char* popup = homePage(pageIndex).arrivalPopup) writePopup(popup, 800);
        return true;
    }
    return false;
}

void HomeScreen::enter(EnterAction action) {
    switch (action) {
    case EnterAction::none:
        break;
    case EnterAction::openMenu:
        menuOpen = true;
        break;
    case EnterAction::toggleTimezone:
        prefs->luxembourgTime ^= 1;
        break;
    case EnterAction::toggleSound:
        task->muted = !task->muted;
        break;
    case EnterAction::openQuickTx:
        kibbus::quickTx.open();
        break;
    case EnterAction::toggleBluetooth:
        if (task->bleEnabled == 0) {
            task->bleEnabled = 1;
        } else {
            task->bleEnabled = 0;
            // Switching Bluetooth off drops the connection flag as well, so the page cannot read
            // "Off" and "Connected" together. Switching it on leaves the flag at 0.
            task->bleConnected = 0;
        }
        break;
    case EnterAction::sendAdvert:
        the_mesh.sendCount += 1;
        the_mesh.advertCount += 1;
        writePopup("Advert sent!", 1000);
        break;
    case EnterAction::toggleGps:
        task->gpsEnabled = !task->gpsEnabled;
        break;
    case EnterAction::startDiscovery:
        // A press during a running discovery is taken but sends nothing.
        if (simMillis - lastDiscoveryAt > discoveryHoldMs) {
            the_mesh.sendCount += 1;
            the_mesh.discoveryCount += 1;
            // Starts the hold that discoveryRunning reads.
            lastDiscoveryAt = simMillis;
        }
        break;
    }
}
