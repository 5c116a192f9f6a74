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

const char* orEmpty(const char* text) { return text ? text : ""; }

// A fixed text field as a string, never reading past the field even without its terminator.
template <size_t N>
std::string fieldText(const char (&field)[N]) {
    return std::string(field, std::find(field, field + N, '\0'));
}

// True while one of the given kinds is still inside its display time, so a lesser event keeps out.
bool showing(uint32_t now, std::initializer_list<uint32_t> kinds) {
    if (now - kuv.since >= kindShowsMs) return false;
    for (uint32_t kind : kinds) {
        if (kuv.kind == kind) return true;
    }
    return false;
}

void setKind(uint32_t kind, uint32_t now) {
    kuv.kind = kind;
    kuv.since = now;
}

void neutralStatus(uint32_t now) {
    kuv = KuvState{kindNone, now, now, 0, 0, 0};
}

void setMotion(bool fix, int64_t course, int64_t speed, uint32_t sampleAt) {
    sensors = kibbus::GroundMotion{fix, course, speed, sampleAt};
}

using EventEffect = void (*)(Simulator& sim, Simulator::Impl& s, uint32_t now);

// Indexed by Simulator::Event; each entry is what that test event does to the simulated world.
constexpr EventEffect eventEffects[] = {
    /* StatusIdle */ [](Simulator&, Simulator::Impl&, uint32_t now) { neutralStatus(now); },
    /* RxPacket */
    [](Simulator&, Simulator::Impl&, uint32_t now) {
        radio_driver.rxCount += 1;
        kuv.lastActivity = now;
        if (!showing(now, {kindTx, kindMessage, kindBle})) setKind(kindRx, now);
    },
    /* TxPacket */
    [](Simulator&, Simulator::Impl&, uint32_t now) {
        radio_driver.txCount += 1;
        kuv.lastActivity = now;
        if (!showing(now, {kindMessage, kindBle})) setKind(kindTx, now);
    },
    /* NewMessage */
    [](Simulator& sim, Simulator::Impl&, uint32_t now) {
        sim.seed();
        kuv.lastActivity = now;
        setKind(kindMessage, now);
    },
    /* BleConnected */
    [](Simulator&, Simulator::Impl& s, uint32_t now) {
        s.task.bleConnected = 1;
        if (!showing(now, {kindMessage})) setKind(kindBle, now);
    },
    /* BleDisconnected */ [](Simulator&, Simulator::Impl& s, uint32_t) { s.task.bleConnected = 0; },
    /* BatteryLow */
    [](Simulator&, Simulator::Impl& s, uint32_t) {
        s.lowBattery = 1;
        kuvBatteryMv = 1;
    },
    /* ChargingOn */
    [](Simulator&, Simulator::Impl& s, uint32_t) {
        s.charging = 1;
        chargeStatus = 1;
    },
    /* RadioError */
    [](Simulator&, Simulator::Impl&, uint32_t) {
        radio_driver.errorCount += 1;
        kuv.error = 2;
    },
    /* QuietFiveMinutes */ [](Simulator& sim, Simulator::Impl&, uint32_t) { sim.advance(quietAfterMs + 1); },
    /* NormalizeStatus */
    [](Simulator&, Simulator::Impl& s, uint32_t now) {
        neutralStatus(now);
        s.lowBattery = 0;
        s.charging = 0;
        kuvBatteryMv = 0;
        chargeStatus = 0;
    },
    /* GpsMoving */ [](Simulator&, Simulator::Impl&, uint32_t now) { setMotion(true, 90000, 4000, now); },
    /* GpsStationary */ [](Simulator&, Simulator::Impl&, uint32_t now) { setMotion(true, 90000, 0, now); },
    /* GpsStale */ [](Simulator&, Simulator::Impl&, uint32_t now) { setMotion(true, 90000, 4000, now - 9000); },
    /* GpsNoFix */ [](Simulator&, Simulator::Impl&, uint32_t now) { setMotion(false, -1, -1, now); },
    /* LongReplyPart1 */
    [](Simulator& sim, Simulator::Impl&, uint32_t) {
        sim.receiveSimulated(demoChannel, "DEMO BOT", longReplyPart1, false, false, false);
    },
    /* LongReplyPart2 */
    [](Simulator& sim, Simulator::Impl&, uint32_t) {
        sim.receiveSimulated(demoChannel, "DEMO BOT", longReplyPart2, false, false, false);
    },
    /* PublicMissing */ [](Simulator&, Simulator::Impl&, uint32_t) { messageMesh.channelSlots[0][0] = '\0'; },
    /* RestoreChannels */ [](Simulator&, Simulator::Impl&, uint32_t) { messageMesh.restoreDefaultChannels(); },
    /* TxFailureOn */ [](Simulator&, Simulator::Impl&, uint32_t) { messageMesh.failSends = true; },
    /* TxFailureOff */ [](Simulator&, Simulator::Impl&, uint32_t) { messageMesh.failSends = false; },
    /* NoiseQuiet */ [](Simulator&, Simulator::Impl&, uint32_t) { radio_driver.noiseDbm = -117; },
    /* NoiseHigh */ [](Simulator&, Simulator::Impl&, uint32_t) { radio_driver.noiseDbm = -92; },
    /* NoiseUnknown */ [](Simulator&, Simulator::Impl&, uint32_t) { radio_driver.noiseDbm = 0; },
};
static_assert(std::size(eventEffects) == Simulator::NoiseUnknown + 1, "one effect per test event");

}  // namespace

void Simulator::seed() {
    messages.store(demoSender, demoText);
    kibbus::quickTx.receive(demoChannel, demoSender, demoText, simMillis, kibbus::ReplyEvidence{});
}

void Simulator::event(Event e) {
    Impl& s = *impl;
    const auto index = static_cast<uint32_t>(e);
    if (index < std::size(eventEffects)) eventEffects[index](*this, s, simMillis);
    kuv.lowBattery = s.lowBattery;
    kuv.charging = s.charging;
    render();
}

void Simulator::setSimNoise(int dbm) {
    radio_driver.noiseDbm = dbm;
    render();
}

void Simulator::setSimMotion(bool fix, int64_t courseMilliDeg, int64_t speedMilliKnots, uint32_t ageMs) {
    setMotion(fix, courseMilliDeg, speedMilliKnots, simMillis - ageMs);
    render();
}

void Simulator::receiveSimulated(const char* channel, const char* sender, const char* text,
                                 bool senderAuthenticated, bool transportMatched, bool queryMatched) {
    const uint32_t now = simMillis;
    kibbus::quickTx.receive(orEmpty(channel), orEmpty(sender), orEmpty(text), now,
                            kibbus::ReplyEvidence{senderAuthenticated, transportMatched, queryMatched});
    radio_driver.rxCount += 1;
    messages.store(orEmpty(sender), orEmpty(text));
    kuv.since = now;
    kuv.lastActivity = now;
    kuv.kind = kindMessage;
    render();
}

void Simulator::setSimChannel(uint32_t slot, const char* name) { messageMesh.setChannel(slot, name); }

std::string Simulator::simChannel(uint32_t slot) const {
    if (slot >= static_cast<uint32_t>(MeshMessages::channelCount)) return {};
    return fieldText(messageMesh.channelSlots[slot]);
}

void Simulator::setSimTxFailure(bool fail) { messageMesh.failSends = fail; }

void Simulator::setSimRadio(double frequencyMhz, int spreadingFactor, double bandwidthKhz, int codingRate,
                            int txPowerDbm) {
    NodePrefs& prefs = impl->nodePrefs;
    prefs.frequencyMhz = static_cast<float>(frequencyMhz);
    prefs.spreadingFactor = static_cast<uint8_t>(spreadingFactor);
    prefs.bandwidthKhz = static_cast<float>(bandwidthKhz);
    prefs.codingRate = static_cast<uint8_t>(codingRate);
    prefs.txPowerDbm = txPowerDbm;
}

void Simulator::stressText() {
    NodePrefs& prefs = impl->nodePrefs;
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
    if (kuv.error != 0) return "Error";
    if (now - kuv.since < kindShowsMs && kuv.kind != kindNone) {
        return kuv.kind < std::size(kindLabels) ? kindLabels[kuv.kind] : restingLabel;
    }
    if (kuv.charging) return "Charging";
    if (kuv.lowBattery) return "Low batt";
    if (now - kuv.lastActivity >= quietAfterMs) return "Quiet";
    return restingLabel;
}

uint32_t Simulator::rxCount() const { return radio_driver.rxCount; }

uint32_t Simulator::simulatedSends() const { return the_mesh.sendCount; }

std::string Simulator::lastSimulatedText() const { return fieldText(messageMesh.sentText); }

std::string Simulator::lastSimulatedChannel() const { return fieldText(messageMesh.sentChannel); }
