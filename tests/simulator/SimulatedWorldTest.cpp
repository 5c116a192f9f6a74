/*
 * Checks how test events, simulated receptions and direct settings show up in the Simulator's
 * labels, counters, Quick TX states and drawn text. The table tests give each case a new
 * Simulator, apply its calls in order and then read getters or compare the pixel band of one text
 * row. The clock does not run by itself, so limits can be hit to the millisecond. A Quick TX send
 * takes a fixed order: openTx reaches the preview, Enter confirms, and the next advance hands the
 * send over and counts it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "device/hal/Clock.h"
#include "simulator/Simulator.h"
#include "tests/simulator/FrameCheck.h"
#include "tests/simulator/SimulatorDriving.h"
#include "tests/support/PixelRegion.h"

using framecheck::rowBand;
using framecheck::textBand;

namespace {

// One step of a mascot scenario: a test event, a wait, or a plain simulated reception.
struct Step {
    enum Kind { Event, Wait, Reception } kind;
    // Event number for Event, milliseconds for Wait; Reception does not read it, so its helper
    // passes 0.
    uint32_t value;
};

Step ev(Simulator::Event e) { return {Step::Event, static_cast<uint32_t>(e)}; }
Step after(uint32_t ms) { return {Step::Wait, ms}; }
Step reception() { return {Step::Reception, 0}; }

// Plays the steps in list order without checks in between. Two neighbouring events fall on the
// same millisecond unless the event itself moves the clock, as QuietFiveMinutes does.
void run(Simulator& sim, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::Event: sim.event(static_cast<Simulator::Event>(step.value)); break;
        case Step::Wait: sim.advance(step.value); break;
        case Step::Reception: sim.receiveSimulated("#Public", "DEMO BOT", "hello", false, false, false); break;
        }
    }
}

}  // namespace

// Short-lived labels rank Message, BLE, TX, RX, and a weaker one neither replaces nor extends a
// stronger one that is still showing. They end after 1200 ms and uncover the standing labels:
// Charging hides Low batt and Quiet, and Error stays until StatusIdle or NormalizeStatus. Example:
// a message at 0 ms, a packet at 1100 ms and a look at 1200 ms give KUV, so the packet was not
// queued for later either.
TEST(SimulatedWorldMascot, LabelFollowsKindsPrioritiesAndStandingConditions) {
    using S = Simulator;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* label;
    };
    // Limits are tested on both sides: RX still shows at 1199 ms but not at 1200 ms. A packet ends
    // Quiet, while a Bluetooth connection only covers it.
    const Case cases[] = {
        {"fresh", {}, "KUV"},
        {"packet", {ev(S::RxPacket)}, "RX"},
        {"packet 1199 ms on", {ev(S::RxPacket), after(1199)}, "RX"},
        {"packet 1200 ms on", {ev(S::RxPacket), after(1200)}, "KUV"},
        {"packet right after a message", {ev(S::NewMessage), ev(S::RxPacket)}, "Message"},
        {"message 1200 ms on", {ev(S::NewMessage), after(1200)}, "KUV"},
        {"a packet during a message does not extend it",
         {ev(S::NewMessage), after(1100), ev(S::RxPacket), after(100)}, "KUV"},
        {"send 100 ms after a packet", {ev(S::RxPacket), after(100), ev(S::TxPacket)}, "TX"},
        {"packet 100 ms after a send", {ev(S::TxPacket), after(100), ev(S::RxPacket)}, "TX"},
        {"packet 1200 ms after a send", {ev(S::TxPacket), after(1200), ev(S::RxPacket)}, "RX"},
        {"send during a message", {ev(S::NewMessage), after(100), ev(S::TxPacket)}, "Message"},
        {"Bluetooth during a message", {ev(S::NewMessage), after(100), ev(S::BleConnected)}, "Message"},
        {"Bluetooth after a message", {ev(S::NewMessage), after(1200), ev(S::BleConnected)}, "BLE"},
        {"Bluetooth 1200 ms on", {ev(S::BleConnected), after(1200)}, "KUV"},
        {"Bluetooth over a send", {ev(S::TxPacket), after(100), ev(S::BleConnected)}, "BLE"},
        {"packet during Bluetooth", {ev(S::BleConnected), after(100), ev(S::RxPacket)}, "BLE"},
        {"send during Bluetooth", {ev(S::BleConnected), after(100), ev(S::TxPacket)}, "BLE"},
        {"radio error", {ev(S::RadioError)}, "Error"},
        {"radio error stays", {ev(S::RadioError), after(600000), ev(S::NewMessage)}, "Error"},
        {"radio error then idle", {ev(S::RadioError), ev(S::StatusIdle)}, "KUV"},
        {"radio error then normal", {ev(S::RadioError), ev(S::NormalizeStatus)}, "KUV"},
        {"low battery", {ev(S::BatteryLow)}, "Low batt"},
        {"packet shows over low battery", {ev(S::RxPacket), ev(S::BatteryLow)}, "RX"},
        {"low battery after the packet", {ev(S::RxPacket), ev(S::BatteryLow), after(1200)}, "Low batt"},
        {"charging over low battery", {ev(S::BatteryLow), ev(S::ChargingOn)}, "Charging"},
        {"charging over quiet", {ev(S::QuietFiveMinutes), ev(S::ChargingOn)}, "Charging"},
        {"normal again", {ev(S::BatteryLow), ev(S::ChargingOn), ev(S::NormalizeStatus)}, "KUV"},
        {"five quiet minutes", {ev(S::QuietFiveMinutes)}, "Quiet"},
        {"just under five minutes", {after(299999)}, "KUV"},
        {"exactly five minutes", {after(300000)}, "Quiet"},
        {"packet after quiet", {ev(S::QuietFiveMinutes), ev(S::RxPacket)}, "RX"},
        {"packet ends quiet", {ev(S::QuietFiveMinutes), ev(S::RxPacket), after(1200)}, "KUV"},
        {"Bluetooth does not end quiet", {ev(S::QuietFiveMinutes), ev(S::BleConnected), after(1200)}, "Quiet"},
        {"reception", {reception()}, "Message"},
        {"reception over Bluetooth", {ev(S::BleConnected), after(100), reception()}, "Message"},
        {"long reply", {ev(S::LongReplyPart1)}, "Message"},
        {"idle over a packet", {ev(S::RxPacket), ev(S::StatusIdle)}, "KUV"},
        {"unknown event", {ev(static_cast<S::Event>(24))}, "KUV"},
    };
    for (const Case& c : cases) {
        Simulator sim;
        run(sim, c.steps);
        EXPECT_STREQ(sim.state(), c.label) << c.name;
    }
}

// seed puts one entry in the inbox without counting as traffic, so Quiet, already reached after
// 300000 ms, must survive it.
TEST(SimulatedWorldMascot, SeedChangesNeitherLabelNorPacketCount) {
    Simulator sim;
    sim.advance(300000);
    sim.seed();
    EXPECT_STREQ(sim.state(), "Quiet");
    EXPECT_EQ(sim.rxCount(), 0u);
    EXPECT_EQ(sim.previewCount(), 1);
}

// The event moves the millisecond clock by 300001 ms, while UTC gains whole seconds only and
// carries the rest. From a carry of 0 that is 300 s with 1 ms left over; from a carry of 999 ms it
// is 999 + 300001 = 301000 ms, so 301 s.
TEST(SimulatedWorldEvents, QuietFiveMinutesMovesBothClocks) {
    struct Case {
        uint32_t before;
        uint32_t seconds;
    };
    for (const Case& c : {Case{0, 300}, Case{999, 301}}) {
        Simulator sim;
        sim.advance(c.before);
        const uint32_t millis = simMillis;
        const uint32_t utc = sim.utc();
        sim.event(Simulator::QuietFiveMinutes);
        EXPECT_EQ(simMillis - millis, 300001u) << c.before;
        EXPECT_EQ(sim.utc() - utc, c.seconds) << c.before;
    }
}

// Received packets, inbox entries and sends are counted apart: RxPacket raises only the first,
// NewMessage only the second, a reception both, and TxPacket none of them.
TEST(SimulatedWorldEvents, CountersAndInbox) {
    struct Case {
        const char* name;
        void (*op)(Simulator&);
        uint32_t received;
        int inbox;
    };
    const Case cases[] = {
        {"seed", [](Simulator& sim) { sim.seed(); }, 0, 1},
        {"new message", [](Simulator& sim) { sim.event(Simulator::NewMessage); }, 0, 1},
        {"packet", [](Simulator& sim) { sim.event(Simulator::RxPacket); }, 1, 0},
        {"send", [](Simulator& sim) { sim.event(Simulator::TxPacket); }, 0, 0},
        {"long reply", [](Simulator& sim) { sim.event(Simulator::LongReplyPart2); }, 1, 1},
        {"reception", [](Simulator& sim) { sim.receiveSimulated("#bot", "B", "t", true, true, true); }, 1, 1},
        {"stress text", [](Simulator& sim) { sim.stressText(); }, 0, 1},
        {"ten receptions",
         [](Simulator& sim) {
             // The received count goes on to 10 while the inbox stops at 8.
             for (int i = 0; i < 10; ++i) sim.receiveSimulated("#Public", "B", "t", false, false, false);
         },
         10, 8},
    };
    for (const Case& c : cases) {
        Simulator sim;
        c.op(sim);
        EXPECT_EQ(sim.rxCount(), c.received) << c.name;
        EXPECT_EQ(sim.previewCount(), c.inbox) << c.name;
        EXPECT_EQ(sim.simulatedSends(), 0u) << c.name;
    }
}

// The send on entry 2 opens a wait for a reply on #Varnel. State 10 is that wait and state 11 the
// answered one, reached only when authenticated, transport and query are all true and the channel
// fits. The channel matches with or without the leading # and in any letter case, while null and
// #Public leave the wait open.
TEST(SimulatedWorldReception, OnlyFullEvidenceOnTheQueriedChannelCompletesAWait) {
    struct Case {
        const char* channel;
        bool authenticated, transport, query;
        int state;
    };
    const Case cases[] = {
        {"#Varnel", false, false, false, 10}, {"#Varnel", true, true, false, 10}, {"#Varnel", true, false, true, 10},
        {"#Public", true, true, true, 10},    {nullptr, true, true, true, 10},    {"varnel", true, true, true, 11},
        {"#VARNEL", true, true, true, 11},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.channel ? c.channel : "(null)") + " " + std::to_string(c.authenticated) +
                                 std::to_string(c.transport) + std::to_string(c.query);
        Simulator sim;
        driving::openTx(sim, 2, 0);
        sim.key(driving::keyEnter);
        sim.advance(1);
        // The 1 ms step hands the send over; 700 ms later Quick TX has moved on to the wait, which
        // the ASSERT below confirms before the reply arrives.
        sim.advance(700);
        ASSERT_EQ(sim.quickPage(), 10) << name;
        sim.receiveSimulated(c.channel, "DEMO BOT", "reply", c.authenticated, c.transport, c.query);
        EXPECT_EQ(sim.quickPage(), c.state) << name;
        EXPECT_EQ(sim.simulatedSends(), 1u) << name;
    }
}

TEST(SimulatedWorldSends, LastSendCopiesKeepTheExactBytesAndTheStoredChannelName) {
    struct Case {
        const char* name;
        void (*slots)(Simulator&);
        // Positions in the Quick TX lists as openTx takes them, not slot numbers: in the swapped
        // case entry 0 still sends on #Public, which then sits in slot 1.
        int channel, preset;
        const char* text;
        // The name as the slot stores it: a slot called PUBLIC serves the #Public entry, and the
        // send reports PUBLIC.
        const char* sentOn;
    };
    const Case cases[] = {
        {"typographic apostrophe", [](Simulator&) {}, 0, 2, "Wie geht’s?", "#Public"},
        {"bot channel", [](Simulator&) {}, 2, 0, "meteo", "#Varnel"},
        {"swapped slots",
         [](Simulator& sim) {
             sim.setSimChannel(0, "#Test");
             sim.setSimChannel(1, "#Public");
         },
         0, 1, "Moin", "#Public"},
        {"name as stored", [](Simulator& sim) { sim.setSimChannel(0, "PUBLIC"); }, 0, 0, "Hallo", "PUBLIC"},
    };
    for (const Case& c : cases) {
        Simulator sim;
        c.slots(sim);
        driving::openTx(sim, c.channel, c.preset);
        sim.key(driving::keyEnter);
        sim.advance(1);
        EXPECT_EQ(sim.simulatedSends(), 1u) << c.name;
        EXPECT_EQ(sim.lastSimulatedText(), c.text) << c.name;
        EXPECT_EQ(sim.lastSimulatedChannel(), c.sentOn) << c.name;
    }
}

// State 6 is a send handed over, 7 a failed one and 8 a channel that no slot holds; only 6 adds to
// the send count.
TEST(SimulatedWorldSends, ChannelAndFailureSwitches) {
    using S = Simulator;
    struct Case {
        const char* name;
        void (*setup)(Simulator&);
        int state;  // Quick TX state after choosing "#Public" / "Hallo" and confirming its preview
    };
    const Case cases[] = {
        {"public missing", [](S& sim) { sim.event(S::PublicMissing); }, 8},
        {"channels restored",
         [](S& sim) {
             // Removing the channel first gives RestoreChannels something to undo.
             sim.event(S::PublicMissing);
             sim.event(S::RestoreChannels);
         },
         6},
        {"failure on", [](S& sim) { sim.event(S::TxFailureOn); }, 7},
        {"failure off",
         [](S& sim) {
             sim.event(S::TxFailureOn);
             sim.event(S::TxFailureOff);
         },
         6},
        {"failure setter", [](S& sim) { sim.setSimTxFailure(true); }, 7},
        {"null slot name is empty", [](S& sim) { sim.setSimChannel(0, nullptr); }, 8},
        {"over-long slot name", [](S& sim) { sim.setSimChannel(0, std::string(1000, 'x').c_str()); }, 8},
        {"slot 8 is ignored", [](S& sim) { sim.setSimChannel(8, ""); }, 6},
        {"largest slot is ignored", [](S& sim) { sim.setSimChannel(UINT32_MAX, ""); }, 6},
    };
    for (const Case& c : cases) {
        Simulator sim;
        c.setup(sim);
        driving::openTx(sim, 0, 0);
        // Without a slot for #Public, openTx ends in state 8 and does not reach the preview (4),
        // so there is nothing to confirm.
        if (sim.quickPage() == 4) {
            sim.key(driving::keyEnter);
            sim.advance(1);
        }
        EXPECT_EQ(sim.quickPage(), c.state) << c.name;
        EXPECT_EQ(sim.simulatedSends(), c.state == 6 ? 1u : 0u) << c.name;
    }
}

TEST(SimulatedWorldGps, CourseStatusLines) {
    using S = Simulator;
    struct Case {
        const char* name;
        void (*setup)(Simulator&);
        const char* status;
        const char* speed;  // empty when no speed line is shown
    };
    // Limits on both sides: a speed of 999 is too slow and 1000 is enough, an age of 8000 ms is
    // fresh and 8001 ms stale, and a course of 359999 is valid while 360000 and negative values
    // count as missing.
    const Case cases[] = {
        {"no data yet", [](S&) {}, "Warte auf GPS-Fix", ""},
        {"moving", [](S& sim) { sim.event(S::GpsMoving); }, "090 deg E", "7.4 km/h"},
        {"stationary", [](S& sim) { sim.event(S::GpsStationary); }, "Zu langsam / Stand", ""},
        {"stale", [](S& sim) { sim.event(S::GpsStale); }, "GPS-Daten veraltet", ""},
        {"no fix", [](S& sim) { sim.event(S::GpsNoFix); }, "Warte auf GPS-Fix", ""},
        {"setter equals moving", [](S& sim) { sim.setSimMotion(true, 90000, 4000, 0); }, "090 deg E", "7.4 km/h"},
        {"rounds up to north", [](S& sim) { sim.setSimMotion(true, 359600, 4000, 0); }, "000 deg N", "7.4 km/h"},
        {"last valid course", [](S& sim) { sim.setSimMotion(true, 359999, 4000, 0); }, "000 deg N", "7.4 km/h"},
        {"just north", [](S& sim) { sim.setSimMotion(true, 22499, 4000, 0); }, "022 deg N", "7.4 km/h"},
        {"north-east", [](S& sim) { sim.setSimMotion(true, 22500, 4000, 0); }, "023 deg NE", "7.4 km/h"},
        {"one knot", [](S& sim) { sim.setSimMotion(true, 90000, 1000, 0); }, "090 deg E", "1.9 km/h"},
        {"under one knot", [](S& sim) { sim.setSimMotion(true, 90000, 999, 0); }, "Zu langsam / Stand", ""},
        {"8000 ms old", [](S& sim) { sim.setSimMotion(true, 90000, 4000, 8000); }, "090 deg E", "7.4 km/h"},
        {"8001 ms old", [](S& sim) { sim.setSimMotion(true, 90000, 4000, 8001); }, "GPS-Daten veraltet", ""},
        {"age beyond the clock", [](S& sim) { sim.setSimMotion(true, 90000, 4000, UINT32_MAX); },
         "GPS-Daten veraltet", ""},
        {"no course", [](S& sim) { sim.setSimMotion(true, -1, 4000, 0); }, "Kurs nicht vorhanden", ""},
        {"course of 360", [](S& sim) { sim.setSimMotion(true, 360000, 4000, 0); }, "Kurs nicht vorhanden", ""},
        {"lowest course", [](S& sim) { sim.setSimMotion(true, INT64_MIN, 4000, 0); }, "Kurs nicht vorhanden", ""},
        {"no speed", [](S& sim) { sim.setSimMotion(true, 90000, -1, 0); }, "Kurs nicht vorhanden", ""},
        {"GPS switched off",
         [](S& sim) {
             // Enter on page 11 switches GPS off. Back on page 4, where the status is drawn, a
             // GpsMoving event must not bring the course back.
             sim.goToPage(11);
             sim.key(driving::keyEnter);
             sim.goToPage(4);
             sim.event(S::GpsMoving);
         },
         "GPS ausgeschaltet", ""},
    };
    for (const Case& c : cases) {
        Simulator sim;
        sim.goToPage(4);
        c.setup(sim);
        EXPECT_EQ(rowBand(sim.buffer(), 32), textBand(32, c.status)) << c.name;
        EXPECT_EQ(rowBand(sim.buffer(), 43), textBand(43, c.speed)) << c.name;
    }
}

// Values from -127 to -1 are shown in dBm; the others tried here, the int extremes included, read
// as not ready. The pairs -127 and -128, -1 and 0 mark both edges.
TEST(SimulatedWorldNoise, OnlyMinus127ToMinus1IsAnEstimate) {
    using S = Simulator;
    struct Case {
        const char* name;
        void (*setup)(Simulator&);
        const char* text;
    };
    const Case cases[] = {
        {"0", [](S& sim) { sim.setSimNoise(0); }, "Noise est: not ready"},
        {"1", [](S& sim) { sim.setSimNoise(1); }, "Noise est: not ready"},
        {"-1", [](S& sim) { sim.setSimNoise(-1); }, "Noise est: -1 dBm"},
        {"-127", [](S& sim) { sim.setSimNoise(-127); }, "Noise est: -127 dBm"},
        {"-128", [](S& sim) { sim.setSimNoise(-128); }, "Noise est: not ready"},
        {"-200", [](S& sim) { sim.setSimNoise(-200); }, "Noise est: not ready"},
        {"INT_MIN", [](S& sim) { sim.setSimNoise(INT_MIN); }, "Noise est: not ready"},
        {"INT_MAX", [](S& sim) { sim.setSimNoise(INT_MAX); }, "Noise est: not ready"},
        {"quiet event", [](S& sim) { sim.event(S::NoiseQuiet); }, "Noise est: -117 dBm"},
        {"high event", [](S& sim) { sim.event(S::NoiseHigh); }, "Noise est: -92 dBm"},
        {"unknown event",
         [](S& sim) {
             // A known value comes first, so the text must come from NoiseUnknown clearing it and
             // not from the starting state.
             sim.event(S::NoiseHigh);
             sim.event(S::NoiseUnknown);
         },
         "Noise est: not ready"},
    };
    struct Place {
        int page, y;
    };
    // Page 2 shows the estimate at row 47 and page 8 at row 53, so each case runs on both.
    for (const Place place : {Place{2, 47}, Place{8, 53}}) {
        for (const Case& c : cases) {
            Simulator sim;
            sim.goToPage(place.page);
            c.setup(sim);
            EXPECT_EQ(rowBand(sim.buffer(), place.y), textBand(place.y, c.text)) << c.name << " page " << place.page;
        }
    }
}

// The radio settings are made before the reset, so the page can only show them if they outlast it.
TEST(SimulatedWorldRadio, SettingsShowOnTheRadioPageAndOutlastReset) {
    constexpr int radioPage = 8;
    Simulator sim;
    sim.setSimRadio(869.525, 11, 250, 5, 22);
    sim.resetPreservingSettings();
    sim.advance(5000);  // past the splash
    sim.goToPage(radioPage);
    EXPECT_EQ(rowBand(sim.buffer(), 20), textBand(20, "FQ:869.525 SF:11"));
    EXPECT_EQ(rowBand(sim.buffer(), 31), textBand(31, "BW:250.00 CR:5"));
    EXPECT_EQ(rowBand(sim.buffer(), 42), textBand(42, "TX: 22dBm"));
}

// Each call counts as one packet and one inbox entry. With no wait open, even full evidence leaves
// Quick TX closed (state 0) and sends nothing.
TEST(SimulatedWorldBadInput, NullAndOverlongReceptionsAreStoredCut) {
    Simulator sim;
    const std::string huge(10000, 'x');
    sim.receiveSimulated(nullptr, nullptr, nullptr, true, true, true);
    sim.receiveSimulated(huge.c_str(), huge.c_str(), huge.c_str(), true, true, true);
    EXPECT_EQ(sim.rxCount(), 2u);
    EXPECT_EQ(sim.previewCount(), 2);
    EXPECT_EQ(sim.simulatedSends(), 0u);
    EXPECT_EQ(sim.quickPage(), 0);
}

TEST(SimulatedWorldBadInput, UnknownEventsOnlyRender) {
    for (int value : {24, -1, INT_MAX, INT_MIN}) {
        Simulator sim;
        driving::doubleMenu(sim);
        sim.render();
        sim.advance(900);  // the sound box has expired, but nothing has drawn that yet
        // The buffer still holds the expired sound box. A redraw removes it, so a changed buffer
        // proves that the event rendered.
        const framecheck::Frame stale = framecheck::snapshot(sim);
        const uint32_t millis = simMillis;
        sim.event(static_cast<Simulator::Event>(value));
        EXPECT_NE(framecheck::snapshot(sim), stale) << value;
        EXPECT_EQ(simMillis, millis) << value;
        EXPECT_EQ(sim.rxCount(), 0u) << value;
        EXPECT_EQ(sim.previewCount(), 0) << value;
        EXPECT_STREQ(sim.state(), "KUV") << value;
    }
}

// Tries all 256 key codes, each on a new preview; Enter alone may lead to a send. The loop
// variable is an int because a uint8_t would never reach 256 and the loop would not end.
TEST(SimulatedWorldBadInput, NoKeyButEnterSendsFromThePreview) {
    for (int code = 0; code < 256; ++code) {
        Simulator sim;
        driving::openTx(sim, 0, 0);
        sim.key(static_cast<uint8_t>(code));
        sim.advance(1300);  // lets a MENU click window run out as well
        EXPECT_EQ(sim.simulatedSends(), code == driving::keyEnter ? 1u : 0u) << code;
        EXPECT_LE(sim.quickPage(), 14) << code;
        EXPECT_EQ(sim.pageIndex(), 6) << code;
    }
}

// Pages run from 0 to 12 and kibbus from 0 to 15. 256 would become the valid index 0 if it were
// cut to eight bits before the range check.
TEST(SimulatedWorldBadInput, IndicesOutsideTheTablesAreUnknown) {
    Simulator sim;
    for (int i : {-1, 13, 256, INT_MIN, INT_MAX}) EXPECT_STREQ(sim.pageName(i), "Unknown") << i;
    for (int i : {-1, 16, 256, INT_MIN, INT_MAX}) {
        EXPECT_STREQ(sim.kibbuName(i), "Unknown") << i;
        EXPECT_STREQ(sim.kibbuDescription(i), "Unknown") << i;
    }
    EXPECT_STREQ(sim.pageName(12), "Discovery");
    EXPECT_STREQ(sim.kibbuName(15), "BEE");
    EXPECT_STREQ(sim.kibbuDescription(7), "Eichhörnchen");
    // Selecting has no effect here: the kibbu stays 0 after a request for 6.
    sim.selectKibbu(6);
    EXPECT_EQ(sim.kibbu(), 0);
}

// tripleMenu leaves the lock screen drawn, so the buffer can be read without render. Only the band
// at row 0 is compared, because the expected display holds nothing but the title.
TEST(SimulatedWorldBrand, LockScreenTitleIsTheAppName) {
    Simulator sim;
    driving::tripleMenu(sim);
    DesktopDisplay expected;
    expected.startFrame(0);
    expected.drawTextCentered(64, 0, sim.appName());
    EXPECT_EQ(rowBand(sim.buffer(), 0), rowBand(expected.pixels, 0));
    EXPECT_STREQ(sim.appName(), "Varnel");
}
