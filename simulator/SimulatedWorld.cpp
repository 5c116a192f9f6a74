/*
 * Plays the world around the device: packets, messages, battery, motion, noise, channels and radio
 * faults go in, and counters, the last sent text and the mascot's label come out. Each test event
 * is a row of eventTable whose effect changes Impl or process-wide records such as kuv,
 * radio_driver and messageMesh; event() runs it through applyEvent() and then draws. state() works
 * out the label from kuv and the clock whenever it is asked. Because those records belong to the
 * process and not to a Simulator object, the calls act on the device whose statics are current.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>

#include "device/hal/Clock.h"
#include "device/hal/DeviceRecords.h"
#include "device/messaging/DeviceQuickTx.h"
#include "device/messaging/MeshMessages.h"
#include "simulator/EventTable.h"
#include "simulator/Simulator.h"
#include "simulator/SimulatorImpl.h"

namespace {

constexpr uint32_t kindShowsMs = 1200;    // a mascot kind is shown this long before the standing conditions
constexpr uint32_t quietAfterMs = 300000;  // five minutes without packets or messages read "Quiet"

constexpr uint32_t kindNone = 0;
constexpr uint32_t kindRx = 1;
constexpr uint32_t kindTx = 2;
constexpr uint32_t kindMessage = 3;
constexpr uint32_t kindBle = 7;

// Label of each mascot kind; kind 0 and unknown kinds read as the mascot's own name.
constexpr const char* kindLabels[] = {"KUV", "RX", "TX", "Message", "Quiet", "Low batt", "Charging", "BLE", "Error"};
constexpr const char* restingLabel = kindLabels[kindNone];

constexpr const char* demoSender = "DEMO NODE A";
constexpr const char* demoText = "SIMULATION: Demo message. No radio traffic.";
constexpr const char* demoChannel = "#Public";

constexpr const char* longReplyPart1 =
    "SIMULATION Part 1/2: Diese lange Beispielantwort stammt aus einem lokalen Mock. Sie ist kein echter "
    "Messwert und keine authentifizierte Bot-Antwort. Mit Auf/Ab scrollen und Links/Rechts blaettern.";
constexpr const char* longReplyPart2 =
    "SIMULATION Part 2/2: Zweites Fragment. Empfang funktioniert auch bei gesperrten Tasten. Es findet kein "
    "Funkversand statt.";

// Lets callers pass a null pointer for a channel, sender, text or name; it then counts as empty
// text.
const char* orEmpty(const char* text) { return text ? text : ""; }

// A fixed text field as a string, never reading past the field even without its terminator.
template <size_t N>
std::string fieldText(const char (&field)[N]) {
    // Without a terminator std::find returns field + N, so the whole field becomes the string.
    return std::string(field, std::find(field, field + N, '\0'));
}

// True while one of the given kinds is still inside its display time, so a lesser event keeps out.
bool showing(uint32_t now, std::initializer_list<uint32_t> kinds) {
    // The unsigned difference stays right when the millisecond counter wraps. At exactly 1200 ms
    // the display time is over.
    if (now - kuv.since >= kindShowsMs) return false;
    for (uint32_t kind : kinds) {
        if (kuv.kind == kind) return true;
    }
    return false;
}

void setKind(uint32_t kind, uint32_t now) {
    // Setting a kind also restarts its display time, even when the same kind was already showing.
    kuv.kind = kind;
    kuv.since = now;
}

void neutralStatus(uint32_t now) {
    // Replaces the whole record, error included, and restarts the wait for "Quiet". Battery and
    // charging flags do not stay cleared by this alone, because applyEvent() copies them back from
    // Impl after the effect.
    kuv = KuvState{kindNone, now, now, 0, 0, 0};
}

void setMotion(bool fix, int64_t course, int64_t speed, uint32_t sampleAt) {
    // sampleAt is the time the sample was taken and not its age, so the sample grows older as the
    // clock advances.
    sensors = kibbus::GroundMotion{fix, course, speed, sampleAt};
}

}  // namespace

// One row per test event, in the facade's order; the scenario words, the button titles and the
// effects all come from here.
constexpr EventRow eventTable[] = {
    {Simulator::StatusIdle, "status-idle", "Idle",
     [](Simulator&, Simulator::Impl&, uint32_t now) { neutralStatus(now); }},
    {Simulator::RxPacket, "rx-packet", "RX-Paket",
     [](Simulator&, Simulator::Impl&, uint32_t now) {
         // The counter and the activity time move even when the mascot keeps showing something
         // else.
         radio_driver.rxCount += 1;
         kuv.lastActivity = now;
         // RX gives way to the other three kinds. With TX set at 1000, a packet at 1500 leaves
         // "TX" standing, while one at 2200 shows "RX", since 1200 ms have then passed.
         if (!showing(now, {kindTx, kindMessage, kindBle})) setKind(kindRx, now);
     }},
    {Simulator::TxPacket, "tx-packet", "TX-Paket",
     [](Simulator&, Simulator::Impl&, uint32_t now) {
         radio_driver.txCount += 1;
         kuv.lastActivity = now;
         // TX replaces a showing RX but gives way to a message or BLE.
         if (!showing(now, {kindMessage, kindBle})) setKind(kindTx, now);
     }},
    {Simulator::NewMessage, "new-message", "Neue Nachricht",
     [](Simulator& sim, Simulator::Impl&, uint32_t now) {
         sim.seed();
         kuv.lastActivity = now;
         // No showing() check here: a message replaces whatever kind is on display.
         setKind(kindMessage, now);
     }},
    {Simulator::BleConnected, "ble-connected", "Bluetooth verbunden",
     [](Simulator&, Simulator::Impl& s, uint32_t now) {
         s.task.bleConnected = 1;
         // The connection is recorded in any case; only the mascot's label waits behind a message.
         if (!showing(now, {kindMessage})) setKind(kindBle, now);
     }},
    {Simulator::BleDisconnected, "ble-disconnected", "Bluetooth getrennt",
     [](Simulator&, Simulator::Impl& s, uint32_t) { s.task.bleConnected = 0; }},
    {Simulator::BatteryLow, "battery-low", "Akku niedrig",
     [](Simulator&, Simulator::Impl& s, uint32_t) {
         // The flag in Impl reaches kuv through applyEvent(), while kuvBatteryMv is a record of
         // its own. Both have to be set here and cleared together in the normalize-status row.
         s.lowBattery = 1;
         kuvBatteryMv = 1;
     }},
    {Simulator::ChargingOn, "charging-on", "Akku l\u00e4dt",
     [](Simulator&, Simulator::Impl& s, uint32_t) {
         s.charging = 1;
         chargeStatus = 1;
     }},
    {Simulator::RadioError, "radio-error", "Funkfehler",
     [](Simulator&, Simulator::Impl&, uint32_t) {
         radio_driver.errorCount += 1;
         // Any value but 0 makes state() answer "Error" before it looks at anything else, until
         // kuv is replaced as a whole.
         kuv.error = 2;
     }},
    {Simulator::QuietFiveMinutes, "quiet-five-minutes", "Keine Funkaktivit\u00e4t (+5 min)",
     [](Simulator& sim, Simulator::Impl&, uint32_t) { sim.advance(quietAfterMs + 1); }},
    {Simulator::NormalizeStatus, "normalize-status", "Ereignisstatus normalisieren",
     [](Simulator&, Simulator::Impl& s, uint32_t now) {
         // Unlike status-idle, this row also clears the flags in Impl. If it did not, applyEvent()
         // would put low battery and charging straight back into kuv.
         neutralStatus(now);
         s.lowBattery = 0;
         s.charging = 0;
         kuvBatteryMv = 0;
         chargeStatus = 0;
     }},
    {Simulator::GpsMoving, "gps-moving", "GPS-Kurs: Bewegung (SIM)",
     [](Simulator&, Simulator::Impl&, uint32_t now) { setMotion(true, 90000, 4000, now); }},
    {Simulator::GpsStationary, "gps-stationary", "GPS-Kurs: Stillstand (SIM)",
     [](Simulator&, Simulator::Impl&, uint32_t now) { setMotion(true, 90000, 0, now); }},
    {Simulator::GpsStale, "gps-stale", "GPS-Kurs: veraltet (SIM)",
     [](Simulator&, Simulator::Impl&, uint32_t now) { setMotion(true, 90000, 4000, now - 9000); }},
    {Simulator::GpsNoFix, "gps-no-fix", "GPS: kein Fix (SIM)",
     [](Simulator&, Simulator::Impl&, uint32_t now) { setMotion(false, -1, -1, now); }},
    {Simulator::LongReplyPart1, "long-reply-part-1", "RX-Langtext Teil 1 (SIM)",
     [](Simulator& sim, Simulator::Impl&, uint32_t) {
         // All three evidence flags are false, which agrees with the text calling itself an
         // unauthenticated reply.
         sim.receiveSimulated(demoChannel, "DEMO BOT", longReplyPart1, false, false, false);
     }},
    {Simulator::LongReplyPart2, "long-reply-part-2", "RX-Langtext Teil 2 (SIM)",
     [](Simulator& sim, Simulator::Impl&, uint32_t) {
         sim.receiveSimulated(demoChannel, "DEMO BOT", longReplyPart2, false, false, false);
     }},
    {Simulator::PublicMissing, "public-missing", "Public fehlt (SIM)",
     [](Simulator&, Simulator::Impl&, uint32_t) { messageMesh.channelSlots[0][0] = '\0'; }},
    {Simulator::RestoreChannels, "restore-channels", "Demo-Kanaele wiederherstellen",
     [](Simulator&, Simulator::Impl&, uint32_t) { messageMesh.restoreDefaultChannels(); }},
    {Simulator::TxFailureOn, "tx-failure-on", "TX-Fehler aktiv (SIM)",
     [](Simulator&, Simulator::Impl&, uint32_t) { messageMesh.failSends = true; }},
    {Simulator::TxFailureOff, "tx-failure-off", "TX-Fehler aus (SIM)",
     [](Simulator&, Simulator::Impl&, uint32_t) { messageMesh.failSends = false; }},
    {Simulator::NoiseQuiet, "noise-quiet", "Rauschpegel ruhig (SIM)",
     [](Simulator&, Simulator::Impl&, uint32_t) { radio_driver.noiseDbm = -117; }},
    {Simulator::NoiseHigh, "noise-high", "Rauschpegel hoch (SIM)",
     [](Simulator&, Simulator::Impl&, uint32_t) { radio_driver.noiseDbm = -92; }},
    {Simulator::NoiseUnknown, "noise-unknown", "Rauschpegel unbekannt (SIM)",
     [](Simulator&, Simulator::Impl&, uint32_t) { radio_driver.noiseDbm = 0; }},
};

namespace {

// Runs during compilation, so a row in the wrong place stops the build instead of letting
// applyEvent() run another event's effect.
constexpr bool inFacadeOrder() {
    for (size_t i = 0; i < std::size(eventTable); ++i) {
        if (eventTable[i].event != static_cast<Simulator::Event>(i)) return false;
    }
    return true;
}
// This counts up to NoiseUnknown as the last event. An enumerator added behind it needs a new row,
// and both this line and names::eventCount must then name the new last one.
static_assert(std::size(eventTable) == Simulator::NoiseUnknown + 1, "one row per test event");
static_assert(inFacadeOrder(), "rows in the facade's order, so an event's row is its index");

}  // namespace

void Simulator::seed() {
    // Stores the demo message in the inbox and hands it to Quick TX with empty evidence. The
    // mascot and the drawing are left to the caller, as the new-message row and event() do.
    messages.store(demoSender, demoText);
    kibbus::quickTx.receive(demoChannel, demoSender, demoText, simMillis, kibbus::ReplyEvidence{});
}

void Simulator::event(Event e) {
    applyEvent(e);
    render();
}

void Simulator::applyEvent(Event e) {
    Impl& s = *impl;
    const auto index = static_cast<uint32_t>(e);
    // The unsigned index turns a negative value into a huge one, so anything outside the table has
    // no effect.
    if (index < std::size(eventTable)) eventTable[index].effect(*this, s, simMillis);
    // This has to follow the effect: it carries flags the effect has just changed into kuv, and
    // restores them after neutralStatus() has wiped the record.
    kuv.lowBattery = s.lowBattery;
    kuv.charging = s.charging;
}

void Simulator::setSimNoise(int dbm) {
    radio_driver.noiseDbm = dbm;
    render();
}

void Simulator::setSimMotion(bool fix, int64_t courseMilliDeg, int64_t speedMilliKnots, uint32_t ageMs) {
    // An age greater than the clock wraps and still works for unsigned differences: 4000 - 9000
    // gives 4294962296, and 4000 minus that is 9000 again.
    setMotion(fix, courseMilliDeg, speedMilliKnots, simMillis - ageMs);
    render();
}

void Simulator::receiveSimulated(const char* channel, const char* sender, const char* text,
                                 bool senderAuthenticated, bool transportMatched, bool queryMatched) {
    // takeReception() does the work without drawing; this is the variant that shows the result at
    // once.
    takeReception(channel, sender, text, senderAuthenticated, transportMatched, queryMatched);
    render();
}

void Simulator::takeReception(const char* channel, const char* sender, const char* text, bool senderAuthenticated,
                              bool transportMatched, bool queryMatched) {
    const uint32_t now = simMillis;
    // Only Quick TX receives the evidence flags; the inbox below gets just sender and text.
    kibbus::quickTx.receive(orEmpty(channel), orEmpty(sender), orEmpty(text), now,
                            kibbus::ReplyEvidence{senderAuthenticated, transportMatched, queryMatched});
    radio_driver.rxCount += 1;
    messages.store(orEmpty(sender), orEmpty(text));
    // Has the effect of setKind() with no check for other kinds, so a reception always takes over
    // the mascot's label.
    kuv.since = now;
    kuv.lastActivity = now;
    kuv.kind = kindMessage;
}

void Simulator::setSimChannel(uint32_t slot, const char* name) { messageMesh.setChannel(slot, name); }

std::string Simulator::simChannel(uint32_t slot) const {
    // A slot past the last channel reads as an empty name instead of reaching beyond the array.
    if (slot >= static_cast<uint32_t>(MeshMessages::channelCount)) return {};
    return fieldText(messageMesh.channelSlots[slot]);
}

void Simulator::setSimTxFailure(bool fail) { messageMesh.failSends = fail; }

void Simulator::setSimRadio(double frequencyMhz, int spreadingFactor, double bandwidthKhz, int codingRate,
                            int txPowerDbm) {
    NodePrefs& prefs = impl->nodePrefs;
    // The casts check nothing: spreading factor and coding rate are cut to one byte, so callers
    // must keep them within 0 to 255. Nothing is drawn here.
    prefs.frequencyMhz = static_cast<float>(frequencyMhz);
    prefs.spreadingFactor = static_cast<uint8_t>(spreadingFactor);
    prefs.bandwidthKhz = static_cast<float>(bandwidthKhz);
    prefs.codingRate = static_cast<uint8_t>(codingRate);
    prefs.txPowerDbm = txPowerDbm;
}

void Simulator::stressText() {
    NodePrefs& prefs = impl->nodePrefs;
    // Fills the name, and below it a sender and a text, with a wide letter up to the last usable
    // byte, so the drawing meets the longest strings these fields hold. The final byte is kept for
    // the terminator.
    std::memset(prefs.nodeName, 'W', sizeof prefs.nodeName - 1);
    prefs.nodeName[sizeof prefs.nodeName - 1] = '\0';

    char sender[MessageInbox::senderBytes];
    char text[MessageInbox::textBytes];
    std::memset(sender, 'W', sizeof sender - 1);
    sender[sizeof sender - 1] = '\0';
    std::memset(text, 'W', sizeof text - 1);
    text[sizeof text - 1] = '\0';
    messages.store(sender, text);
    render();
}

const char* Simulator::state() const {
    const uint32_t now = simMillis;
    // The order of these tests is the priority: error, a recent event, charging, low battery,
    // quiet. A message arriving while charging reads "Message" for 1200 ms and then "Charging"
    // again.
    if (kuv.error != 0) return "Error";
    if (now - kuv.since < kindShowsMs && kuv.kind != kindNone) {
        // The bounds check comes before the lookup, so a kind without a label falls back to the
        // resting one.
        return kuv.kind < std::size(kindLabels) ? kindLabels[kuv.kind] : restingLabel;
    }
    if (kuv.charging) return "Charging";
    if (kuv.lowBattery) return "Low batt";
    // Exactly 300000 ms already counts as quiet; the quiet-five-minutes event moves the clock by
    // 300001.
    if (now - kuv.lastActivity >= quietAfterMs) return "Quiet";
    return restingLabel;
}

uint32_t Simulator::rxCount() const { return radio_driver.rxCount; }

uint32_t Simulator::simulatedSends() const { return the_mesh.sendCount; }

uint32_t Simulator::simulatedAdverts() const { return the_mesh.advertCount; }

uint32_t Simulator::simulatedDiscoveries() const { return the_mesh.discoveryCount; }

uint32_t Simulator::refusedSends() const { return the_mesh.refusedCount; }

void Simulator::setSimRadioOff(bool off) { messageMesh.radioOff = off; }

void Simulator::receiveAdvert(const char* name) {
    impl->home.noteAdvert(orEmpty(name), *impl->home.clock);
    // Counts the advert as a received packet. applyEvent() is used rather than event(), so the
    // caller decides when to draw.
    applyEvent(RxPacket);
}

std::string Simulator::lastSimulatedText() const { return fieldText(messageMesh.sentText); }

std::string Simulator::lastSimulatedChannel() const { return fieldText(messageMesh.sentChannel); }
