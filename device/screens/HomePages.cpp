/*
 * Supplies the home screen's pages as a constant table in which a row ties a drawing function to
 * its refresh time and its Enter action. HomeScreen looks a row up through homePage, draws the
 * title frame and then calls the row's body, which reads state through the HomeScreen reference
 * and from the global radio, charging and Quick TX objects. A row only names its Enter action;
 * HomeScreen carries it out, and the next draw shows the result. The lookup indexes the table
 * directly, so the rows must stand in page id order, and a static_assert stops the build when they
 * do not.
 */
#include "device/screens/HomePages.h"

#include "device/screens/HomeScreen.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "device/hal/Clock.h"
#include "device/hal/DeviceRecords.h"
#include "device/messaging/DeviceQuickTx.h"
#include "device/messaging/MeshMessages.h"
#include "device/screens/AgeText.h"
#include "device/screens/Icons.h"
#include "device/screens/UIColor.h"

namespace {

// Clockwise from north in 45-degree steps; gpsCoursePage computes its index on the strength of
// this order.
constexpr const char* compassNames[8] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

// The radio's fixed demo reading, shown once a packet has been received.
constexpr double demoRssi = -96.0;
constexpr double demoSnr = 7.25;

void line(DisplayDriver& display, int y, const char* text) { display.drawTextEllipsized(0, y, display.width, text); }

void printAt(DisplayDriver& display, int x, int y, const char* text) {
    display.setCursor(x, y);
    display.print(text);
}

// The title frame leaves its own colour set, so a body sets colour and size before drawing. The
// frame's page dots reach down to y 16, which is why the text and icons placed here start at y 18
// or lower.
void begin(DisplayDriver& display, uint16_t color) {
    display.setColor(color);
    display.setTextSize(1);
}

bool hasFix(const HomeScreen& home) { return home.motion != nullptr && home.motion->fix; }

// Only -127 to -1 dBm counts as an estimate, so a reading of 0 shows as not ready.
bool noiseEstimated() { return radio_driver.noiseDbm >= -127 && radio_driver.noiseDbm <= -1; }

void noiseLine(DisplayDriver& display, int y) {
    char text[32];
    if (noiseEstimated()) {
        snprintf(text, sizeof text, "Noise est: %d dBm", static_cast<int>(radio_driver.noiseDbm));
    } else {
        snprintf(text, sizeof text, "%s", "Noise est: not ready");
    }
    line(display, y, text);
}

// The first received packet switches from the caller's fallback text to the demo pair. It prints
// as "RSSI -96 SNR 7.2", because 7.25 is an exact tie that the usual round-half-to-even takes
// down.
void signalLine(DisplayDriver& display, int y, const char* withoutRx) {
    char text[32];
    if (radio_driver.rxCount != 0) {
        snprintf(text, sizeof text, "RSSI %.0f SNR %.1f", demoRssi, demoSnr);
    } else {
        snprintf(text, sizeof text, "%s", withoutRx);
    }
    line(display, y, text);
}

void timezonePage(HomeScreen& home, DisplayDriver& display) {
    begin(display, UIColor::primary_txt);
    printAt(display, 0, 24, "Timezone / Enter");
    printAt(display, 0, 40, home.prefs->luxembourgTime == 1 ? "Europe/Luxembourg" : "UTC");
}

void liveRadioPage(HomeScreen& home, DisplayDriver& display) {
    begin(display, 1);
    char text[40];
    // 0 is the NodePrefs default and stands for a frequency that was never set.
    if (home.prefs->frequencyMhz > 0) {
        snprintf(text, sizeof text, "F %.3f MHz", static_cast<double>(home.prefs->frequencyMhz));
    } else {
        snprintf(text, sizeof text, "%s", "F: not configured");
    }
    line(display, 20, text);
    // The casts make the arguments match %lu whatever integer width the counters have.
    snprintf(text, sizeof text, "R%lu T%lu E%lu", static_cast<unsigned long>(radio_driver.rxCount),
             static_cast<unsigned long>(radio_driver.txCount), static_cast<unsigned long>(radio_driver.errorCount));
    line(display, 29, text);
    signalLine(display, 38, "Signal: no RX yet");
    noiseLine(display, 47);
    // The GPS switch is tested first, so "OFF" wins even while motion still holds a fix.
    const char* gps = !home.task->gpsEnabled ? "OFF" : hasFix(home) ? "FIX" : "NO FIX";
    snprintf(text, sizeof text, "GPS %s BLE %c", gps, home.task->bleConnected ? '+' : '-');
    line(display, 56, text);
}

void soundPage(HomeScreen& home, DisplayDriver& display) {
    begin(display, 1);
    line(display, 24, home.task->muted ? "Summer: stumm" : "Summer: aktiv");
    line(display, 42, "Enter: umschalten");
}

// The first reason that keeps the course from being shown, or null when it can be shown.
const char* courseUnavailable(const HomeScreen& home) {
    const kibbus::GroundMotion* m = home.motion;
    // Without motion data only the GPS switch can pick the reason. Returning here also lets the
    // lines below use m freely.
    if (m == nullptr) return home.task->gpsEnabled ? "Warte auf GPS-Fix" : "GPS ausgeschaltet";
    if (!home.task->gpsEnabled) return "GPS ausgeschaltet";
    if (!m->fix) return "Warte auf GPS-Fix";
    // Courses run from 0 to 359999 thousandths of a degree, and a negative speed rejects the
    // reading too. gpsCoursePage depends on this range for its unsigned conversions.
    if (m->courseMilliDeg < 0 || m->courseMilliDeg > 359999 || m->speedMilliKnots < 0) return "Kurs nicht vorhanden";
    // A sample exactly 8000 ms old still passes. Age is tested before speed, so an old slow
    // reading is reported as old, not as standing still.
    if (simMillis - m->sampleAt > 8000) return "GPS-Daten veraltet";
    // 1000 thousandths of a knot is one knot, about 1.85 km/h.
    if (m->speedMilliKnots < 1000) return "Zu langsam / Stand";
    return nullptr;
}

void gpsCoursePage(HomeScreen& home, DisplayDriver& display) {
    begin(display, 1);
    line(display, 20, "GPS COURSE (COG)");
    if (const char* reason = courseUnavailable(home)) {
        line(display, 32, reason);
    } else {
        // A null reason guarantees that motion is not null and that the course lies in 0..359999.
        const int64_t course = home.motion->courseMilliDeg;
        // Whole degrees, where 359.5 and above read as 0 rather than 360.
        const unsigned degrees = course >= 359500 ? 0 : static_cast<unsigned>((course + 500) / 1000);
        // Adding half a sector centres each 45-degree sector on its compass point: 22499 gives
        // index 0 (N) and 22500 gives 1 (NE). From 337500 up the index is 8, which courseDirection
        // wraps back to N.
        const char* compass = kibbus::courseDirection(static_cast<uint32_t>((course + 22500) / 45000));
        char text[32];
        snprintf(text, sizeof text, "%03u deg %s", degrees, compass);
        line(display, 32, text);
        // One knot is 1.852 km/h, so 10000 thousandths of a knot print as "18.5 km/h".
        snprintf(text, sizeof text, "%.1f km/h", static_cast<double>(home.motion->speedMilliKnots) * 0.001852);
        line(display, 43, text);
    }
    line(display, 55, "Kein Magnetkompass");
}

void diagnosticsPage(HomeScreen&, DisplayDriver& display) {
    begin(display, UIColor::primary_txt);
    char text[40];
    snprintf(text, sizeof text, "RX %lu", static_cast<unsigned long>(radio_driver.rxCount));
    printAt(display, 0, 20, text);
    snprintf(text, sizeof text, "TX %lu E%lu", static_cast<unsigned long>(radio_driver.txCount),
             static_cast<unsigned long>(radio_driver.errorCount));
    line(display, 30, text);
    signalLine(display, 40, "No packets observed");
    printAt(display, 0, 52, chargeStatus != 0 ? "Charging" : "Not charging");
}

// While Quick TX is open it draws the whole body, matching handleInput, which then hands it every
// key on this page.
void messagesPage(HomeScreen&, DisplayDriver& display) {
    begin(display, UIColor::primary_txt);
    if (!kibbus::quickTx.isOpen()) {
        printAt(display, 0, 24, "Messages / Enter");
        printAt(display, 0, 40, "Inbox Channels People");
    } else {
        kibbus::quickTx.render(display, messageMesh);
    }
}

void recentAdvertsPage(HomeScreen& home, DisplayDriver& display) {
    begin(display, UIColor::primary_txt);
    // The demo table is rebuilt every frame so the age always reads the same.
    if (!home.advertHeard) {
        // noteAdvert sets advertHeard and clears the table on the first real advert, so the demo
        // row never stands among real ones.
        memset(home.recentAdverts, 0, sizeof home.recentAdverts);
        snprintf(home.recentAdverts[0].name, sizeof home.recentAdverts[0].name, "%s", "DEMO NODE B");
        home.recentAdverts[0].receivedAt = *home.clock - 42;
    }

    for (int k = 0; k < 4; ++k) {
        const RecentAdvert& advert = home.recentAdverts[k];
        // An empty name marks an unused row. Its line stays blank, since y follows the row number:
        // 20, 31, 42, 53.
        if (advert.name[0] == '\0') continue;
        const int y = 20 + 11 * k;
        char age[16];
        kibbus::formatAge(age, sizeof age, static_cast<int32_t>(*home.clock - advert.receivedAt));
        // The age is measured first and set against the right edge; its x then serves as the width
        // limit for the name, so a long name is shortened instead of running into the age.
        const int ageX = display.width - display.getTextWidth(age) - 1;
        char name[32];
        display.translateUTF8ToBlocks(name, advert.name, sizeof name);
        display.drawTextEllipsized(0, y, ageX, name);
        printAt(display, ageX, y, age);
    }
}

void radioPage(HomeScreen& home, DisplayDriver& display) {
    begin(display, UIColor::primary_txt);
    const NodePrefs& p = *home.prefs;
    char text[48];
    // Zero padding to seven characters keeps three digits before the point: 98.5 prints as
    // "098.500", and an unset frequency as "000.000".
    snprintf(text, sizeof text, "FQ:%07.3f SF:%d", static_cast<double>(p.frequencyMhz), p.spreadingFactor);
    line(display, 20, text);
    snprintf(text, sizeof text, "BW:%.2f CR:%d", static_cast<double>(p.bandwidthKhz), p.codingRate);
    line(display, 31, text);
    snprintf(text, sizeof text, "TX: %lddBm", static_cast<long>(p.txPowerDbm));
    line(display, 42, text);
    noiseLine(display, 53);
}

void bluetoothPage(HomeScreen& home, DisplayDriver& display) {
    begin(display, UIColor::primary_txt);
    printAt(display, 0, 20, home.task->bleEnabled ? "Bluetooth: On" : "Bluetooth: Off");
    printAt(display, 0, 32, "PIN: not required");
    printAt(display, 0, 44, home.task->bleConnected ? "Connected" : "Not connected");
    printAt(display, 0, 56, "Enter: On / Off");
}

void advertisePage(HomeScreen&, DisplayDriver& display) {
    begin(display, UIColor::corp_blue);
    // Half of the space left over by the 32-pixel icon goes on each side: x is 48 on a 128-pixel
    // display. The icon ends at y 49, just above the text at 53.
    display.drawXbm((display.width - 32) / 2, 18, advert_icon, 32, 32);
    display.setColor(UIColor::secondary_txt);
    display.drawTextCentered(display.width / 2, 53, "advert: press Enter");
}

void gpsPage(HomeScreen& home, DisplayDriver& display) {
    begin(display, UIColor::primary_txt);
    const bool fix = hasFix(home);
    char sats[8];
    // The count follows from the fix alone, 8 with one and 0 without; position and altitude are
    // constant zeros.
    snprintf(sats, sizeof sats, "%d", fix ? 8 : 0);
    char position[32];
    snprintf(position, sizeof position, "%.4f %.4f", 0.0, 0.0);
    char altitude[16];
    snprintf(altitude, sizeof altitude, "%.2f", 0.0);

    struct Row {
        int y;
        const char* label;
        uint16_t labelColor;
        const char* value;
    };
    // The rows keep pointers to the text buffers above, so those must be filled before drawing and
    // must outlive the loop.
    const Row rows[] = {
        {18, home.task->gpsEnabled ? "gps on" : "gps off", UIColor::primary_txt, fix ? "fix" : "no fix"},
        {30, "sat", UIColor::secondary_txt, sats},
        {42, "pos", UIColor::secondary_txt, position},
        {54, "alt", UIColor::secondary_txt, altitude},
    };
    for (const Row& row : rows) {
        display.setColor(row.labelColor);
        display.drawTextLeftAlign(0, row.y, row.label);
        display.setColor(UIColor::primary_txt);
        // Values share a column at x 28 and may use the rest of the width.
        display.drawTextEllipsized(28, row.y, display.width - 28, row.value);
    }
}

void discoveryPage(HomeScreen& home, DisplayDriver& display) {
    begin(display, UIColor::primary_txt);
    // The hint disappears while a discovery runs. The page's row asks for a redraw every 1000 ms
    // during that time, so the hint returns soon after the end.
    if (!home.discoveryRunning()) display.drawTextCentered(display.width / 2, 54, "discover: press Enter");
}

// One row per page, in page id order: adding a page is a row here and a body above.
constexpr HomePageRow homePages[] = {
    {.id = HomePage::home, .name = "Home", .refreshMs = 1000, .enter = EnterAction::openMenu, .brand = true},
    {.id = HomePage::timezone, .name = "Timezone", .body = timezonePage, .enter = EnterAction::toggleTimezone},
    {.id = HomePage::liveRadio, .name = "Live Radio / GPS", .body = liveRadioPage, .refreshMs = 1000},
    {.id = HomePage::sound, .name = "Sound", .body = soundPage, .refreshMs = 1000, .enter = EnterAction::toggleSound},
    {.id = HomePage::gpsCourse, .name = "GPS Course", .body = gpsCoursePage, .refreshMs = 500},
    {.id = HomePage::diagnostics, .name = "Diagnostics", .body = diagnosticsPage},
    {.id = HomePage::messages, .name = "Messages", .body = messagesPage, .refreshMs = 100,
     .enter = EnterAction::openQuickTx, .quickTxTakesKeys = true},
    {.id = HomePage::recentAdverts, .name = "Recent adverts", .body = recentAdvertsPage,
     .arrivalPopup = "Recent adverts"},
    {.id = HomePage::radio, .name = "Radio", .body = radioPage},
    {.id = HomePage::bluetooth, .name = "Bluetooth", .body = bluetoothPage, .enter = EnterAction::toggleBluetooth},
    {.id = HomePage::advertise, .name = "Advertise", .body = advertisePage, .enter = EnterAction::sendAdvert},
    {.id = HomePage::gps, .name = "GPS", .body = gpsPage, .enter = EnterAction::toggleGps},
    {.id = HomePage::discovery, .name = "Discovery", .body = discoveryPage, .enter = EnterAction::startDiscovery,
     .arrivalPopup = "Repeater disc", .discoveringRefreshMs = 1000},
};

// Runs at compile time, so a row in the wrong place breaks the build instead of showing the wrong
// page.
constexpr bool rowsInIdOrder() {
    for (int i = 0; i < int(std::size(homePages)); ++i)
        if (int(homePages[i].id) != i) return false;
    // The loop cannot notice rows missing at the end, so the size is compared as well.
    return std::size(homePages) == size_t(HomePage::count);
}
static_assert(rowsInIdOrder(), "one row per page, in page id order");

// With no body and no Enter action, an unknown page number draws just the title frame and ignores
// Enter.
constexpr HomePageRow unknownPage{.id = HomePage::count, .name = "Unknown"};

}  // namespace

const char* kibbus::courseDirection(uint32_t index) { return compassNames[index % 8]; }

const HomePageRow& homePage(int page) {
    // Both bounds matter because page is signed. Either result has static lifetime, so a caller
    // may keep the reference.
    return page >= 0 && page < int(HomePage::count) ? homePages[page] : unknownPage;
}
