#include "tests/device/screens/HomeScreenFixture.h"

#include "device/screens/Icons.h"

namespace {

using Setup = void (*)(HomeScreen&);

struct PageCase {
    const char* name;
    uint8_t page;
    Setup setup;
    std::vector<Printed> body;
};

void atStart(HomeScreen&) {}

const PageCase pageCases[] = {
    {"timezone Luxembourg", 1, atStart, {{0, 24, "Timezone / Enter"}, {0, 40, "Europe/Luxembourg"}}},
    {"timezone UTC", 1, [](HomeScreen& h) { h.prefs->luxembourgTime = 0; },
     {{0, 24, "Timezone / Enter"}, {0, 40, "UTC"}}},
    {"timezone other value", 1, [](HomeScreen& h) { h.prefs->luxembourgTime = 2; },
     {{0, 24, "Timezone / Enter"}, {0, 40, "UTC"}}},
    {"live radio at start", 2, atStart,
     {{0, 20, "F: not configured"}, {0, 29, "R0 T0 E0"}, {0, 38, "Signal: no RX yet"}, {0, 47, "Noise est: not ready"},
      {0, 56, "GPS NO FIX BLE -"}}},
    {"live radio after a packet", 2,
     [](HomeScreen& h) {
         radio_driver = {1, 0, 0, -110};
         h.prefs->frequencyMhz = 868.1f;
         h.task->bleConnected = 1;
         sensors.fix = true;
     },
     {{0, 20, "F 868.100 MHz"}, {0, 29, "R1 T0 E0"}, {0, 38, "RSSI -96 SNR 7.2"}, {0, 47, "Noise est: -110 dBm"},
      {0, 56, "GPS FIX BLE +"}}},
    {"live radio with GPS off", 2,
     [](HomeScreen& h) {
         radio_driver = {4294967295u, 7, 3, 0};
         h.task->gpsEnabled = 0;
         sensors.fix = true;
     },
     {{0, 20, "F: not configured"}, {0, 29, "R4294967295 T7 E3"}, {0, 38, "RSSI -96 SNR 7.2"},
      {0, 47, "Noise est: not ready"}, {0, 56, "GPS OFF BLE -"}}},
    {"live radio without a motion record", 2, [](HomeScreen& h) { h.motion = nullptr; },
     {{0, 20, "F: not configured"}, {0, 29, "R0 T0 E0"}, {0, 38, "Signal: no RX yet"}, {0, 47, "Noise est: not ready"},
      {0, 56, "GPS NO FIX BLE -"}}},
    {"sound muted", 3, atStart, {{0, 24, "Summer: stumm"}, {0, 42, "Enter: umschalten"}}},
    {"sound on", 3, [](HomeScreen& h) { h.task->muted = 0; }, {{0, 24, "Summer: aktiv"}, {0, 42, "Enter: umschalten"}}},
    {"diagnostics at start", 5, atStart,
     {{0, 20, "RX 0"}, {0, 30, "TX 0 E0"}, {0, 40, "No packets observed"}, {0, 52, "Not charging"}}},
    {"diagnostics busy and charging", 5,
     [](HomeScreen&) {
         radio_driver = {3, 2, 1, -90};
         chargeStatus = 1;
     },
     {{0, 20, "RX 3"}, {0, 30, "TX 2 E1"}, {0, 40, "RSSI -96 SNR 7.2"}, {0, 52, "Charging"}}},
    {"messages closed", 6, atStart, {{0, 24, "Messages / Enter"}, {0, 40, "Inbox Channels People"}}},
    {"recent adverts", 7, atStart, {{0, 20, "DEMO NODE B"}, {109, 20, "42s"}}},
    {"recent adverts at clock 0", 7, [](HomeScreen&) { rtc_clock = 0; }, {{0, 20, "DEMO NODE B"}, {109, 20, "42s"}}},
    {"recent adverts drop older rows", 7,
     [](HomeScreen& h) { snprintf(h.recentAdverts[2].name, sizeof h.recentAdverts[2].name, "%s", "OLD NODE"); },
     {{0, 20, "DEMO NODE B"}, {109, 20, "42s"}}},
    {"radio defaults", 8, atStart,
     {{0, 20, "FQ:000.000 SF:0"}, {0, 31, "BW:0.00 CR:0"}, {0, 42, "TX: 0dBm"}, {0, 53, "Noise est: not ready"}}},
    {"radio configured", 8,
     [](HomeScreen& h) {
         *h.prefs = NodePrefs{"N", 1, 1, 11, 5, 869.525f, 250.0f, -3};
         radio_driver.noiseDbm = -127;
     },
     {{0, 20, "FQ:869.525 SF:11"}, {0, 31, "BW:250.00 CR:5"}, {0, 42, "TX: -3dBm"}, {0, 53, "Noise est: -127 dBm"}}},
    {"bluetooth at start", 9, atStart,
     {{0, 20, "Bluetooth: On"}, {0, 32, "PIN: not required"}, {0, 44, "Not connected"}, {0, 56, "Enter: On / Off"}}},
    {"bluetooth connected", 9, [](HomeScreen& h) { h.task->bleConnected = 1; },
     {{0, 20, "Bluetooth: On"}, {0, 32, "PIN: not required"}, {0, 44, "Connected"}, {0, 56, "Enter: On / Off"}}},
    {"bluetooth off", 9, [](HomeScreen& h) { h.task->bleEnabled = 0; },
     {{0, 20, "Bluetooth: Off"}, {0, 32, "PIN: not required"}, {0, 44, "Not connected"}, {0, 56, "Enter: On / Off"}}},
    {"advertise", 10, atStart, {{7, 53, "advert: press Enter"}}},
    {"gps at start", 11, atStart,
     {{0, 18, "gps on"}, {28, 18, "no fix"}, {0, 30, "sat"}, {28, 30, "0"}, {0, 42, "pos"}, {28, 42, "0.0000 0.0000"},
      {0, 54, "alt"}, {28, 54, "0.00"}}},
    {"gps off with a fix", 11,
     [](HomeScreen& h) {
         h.task->gpsEnabled = 0;
         sensors.fix = true;
     },
     {{0, 18, "gps off"}, {28, 18, "fix"}, {0, 30, "sat"}, {28, 30, "8"}, {0, 42, "pos"}, {28, 42, "0.0000 0.0000"},
      {0, 54, "alt"}, {28, 54, "0.00"}}},
    {"discovery ready", 12, atStart, {{1, 54, "discover: press Enter"}}},
    {"discovery running", 12, [](HomeScreen& h) { h.lastDiscoveryAt = simMillis - 4999; }, {}},
    {"discovery after a reset", 12, [](HomeScreen&) { simMillis = 4999; }, {}},
    {"discovery after a reset, 5 s on", 12, [](HomeScreen&) { simMillis = 5000; }, {{1, 54, "discover: press Enter"}}},
};

TEST_F(HomeScreenTest, PageBodiesShowTheirTexts) {
    for (const PageCase& c : pageCases) {
        freshStart();
        showPage(c.page);
        c.setup(home);
        EXPECT_EQ(bodyTexts(), c.body) << c.name;
    }
}

TEST_F(HomeScreenTest, PageBodiesFitThePanel) {
    for (const PageCase& c : pageCases) {
        freshStart();
        showPage(c.page);
        c.setup(home);
        frame();
        EXPECT_EQ(display.textOverflowCount, 0u) << c.name;
    }
}

struct CourseCase {
    const char* name;
    bool gpsEnabled;
    bool fix;
    int64_t course;
    int64_t speed;
    uint32_t ageMs;
    const char* status;
    const char* speedLine;  // null: no speed line
};

const CourseCase courseCases[] = {
    {"moving east", true, true, 90000, 4000, 0, "090 deg E", "7.4 km/h"},
    {"just below north", true, true, 359600, 4000, 0, "000 deg N", "7.4 km/h"},
    {"rounds down below 359.5", true, true, 359499, 1000, 0, "359 deg N", "1.9 km/h"},
    {"last of north", true, true, 22499, 4000, 0, "022 deg N", "7.4 km/h"},
    {"first of north-east", true, true, 22500, 4000, 0, "023 deg NE", "7.4 km/h"},
    {"south-west", true, true, 225000, 10000, 0, "225 deg SW", "18.5 km/h"},
    {"sample 8000 ms old", true, true, 90000, 4000, 8000, "090 deg E", "7.4 km/h"},
    {"sample 8001 ms old", true, true, 90000, 4000, 8001, "GPS-Daten veraltet", nullptr},
    {"under one knot", true, true, 90000, 999, 0, "Zu langsam / Stand", nullptr},
    {"stale before slow", true, true, 90000, 0, 9000, "GPS-Daten veraltet", nullptr},
    {"no course", true, true, -1, 4000, 0, "Kurs nicht vorhanden", nullptr},
    {"course out of range", true, true, 360000, 4000, 0, "Kurs nicht vorhanden", nullptr},
    {"no speed", true, true, 90000, -1, 0, "Kurs nicht vorhanden", nullptr},
    {"no fix", true, false, 90000, 4000, 0, "Warte auf GPS-Fix", nullptr},
    {"GPS off with a fix", false, true, 90000, 4000, 0, "GPS ausgeschaltet", nullptr},
};

TEST_F(HomeScreenTest, GpsCourseStatusInOrder) {
    showPage(4);
    for (const CourseCase& c : courseCases) {
        task.gpsEnabled = c.gpsEnabled;
        sensors = {c.fix, c.course, c.speed, simMillis - c.ageMs};
        std::vector<Printed> expected = {{0, 20, "GPS COURSE (COG)"}, {0, 32, c.status}};
        if (c.speedLine) expected.push_back({0, 43, c.speedLine});
        expected.push_back({0, 55, "Kein Magnetkompass"});
        EXPECT_EQ(bodyTexts(), expected) << c.name;
    }
}

TEST_F(HomeScreenTest, GpsCourseWithoutMotionRecord) {
    home.motion = nullptr;
    showPage(4);
    for (uint8_t gps : {1, 0}) {
        task.gpsEnabled = gps;
        const std::vector<Printed> expected = {{0, 20, "GPS COURSE (COG)"},
                                               {0, 32, gps ? "Warte auf GPS-Fix" : "GPS ausgeschaltet"},
                                               {0, 55, "Kein Magnetkompass"}};
        EXPECT_EQ(bodyTexts(), expected) << "gps " << int(gps);
    }
}

TEST_F(HomeScreenTest, NoiseEstimateOnlyFromMinus127ToMinus1) {
    struct Case {
        int32_t noise;
        const char* text;
    };
    const Case cases[] = {{-128, "Noise est: not ready"}, {-127, "Noise est: -127 dBm"}, {-1, "Noise est: -1 dBm"},
                          {0, "Noise est: not ready"},   {1, "Noise est: not ready"}};
    for (const Case& c : cases) {
        radio_driver.noiseDbm = c.noise;
        showPage(2);
        EXPECT_EQ(bodyTexts().at(3), (Printed{0, 47, c.text})) << c.noise;
        showPage(8);
        EXPECT_EQ(bodyTexts().at(3), (Printed{0, 53, c.text})) << c.noise;
    }
}

TEST_F(HomeScreenTest, MessagesPageDrawsQuickTxOverTheFrame) {
    showPage(6);
    DesktopDisplay closed;
    closed.startFrame(0);
    home.render(closed);

    kibbus::quickTx.open();
    DesktopDisplay quick;
    quick.startFrame(0);
    kibbus::quickTx.render(quick, messageMesh);

    const uint8_t* open = frame();
    const Rect top{0, 0, 128, 17};
    const Rect body{0, 17, 128, 47};
    EXPECT_EQ(art(lit(open, top), top), art(lit(closed.pixels, top), top));
    EXPECT_EQ(art(lit(open, body), body), art(lit(quick.pixels, body), body));
}

TEST_F(HomeScreenTest, AdvertIconIsCentredBelowTheDots) {
    showPage(10);
    const Rect icon{40, 17, 48, 36};
    EXPECT_EQ(art(lit(frame(), icon), icon), art(bitmap(advert_icon, 48, 18, 32, 32), icon));
}

}  // namespace
