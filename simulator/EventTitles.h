#pragma once

#include "simulator/Simulator.h"

// The lab's German button titles of the 24 test events, in the order the event list shows them;
// the window and the web page label their event buttons from this one table.
struct EventTitle {
    Simulator::Event event;
    const char* title;
};

inline constexpr EventTitle eventTitles[] = {
    {Simulator::StatusIdle, "Idle"},
    {Simulator::RxPacket, "RX-Paket"},
    {Simulator::TxPacket, "TX-Paket"},
    {Simulator::NewMessage, "Neue Nachricht"},
    {Simulator::BleConnected, "Bluetooth verbunden"},
    {Simulator::BleDisconnected, "Bluetooth getrennt"},
    {Simulator::BatteryLow, "Akku niedrig"},
    {Simulator::ChargingOn, "Akku l\u00e4dt"},
    {Simulator::RadioError, "Funkfehler"},
    {Simulator::QuietFiveMinutes, "Keine Funkaktivit\u00e4t (+5 min)"},
    {Simulator::NormalizeStatus, "Ereignisstatus normalisieren"},
    {Simulator::GpsMoving, "GPS-Kurs: Bewegung (SIM)"},
    {Simulator::GpsStationary, "GPS-Kurs: Stillstand (SIM)"},
    {Simulator::GpsStale, "GPS-Kurs: veraltet (SIM)"},
    {Simulator::GpsNoFix, "GPS: kein Fix (SIM)"},
    {Simulator::LongReplyPart1, "RX-Langtext Teil 1 (SIM)"},
    {Simulator::LongReplyPart2, "RX-Langtext Teil 2 (SIM)"},
    {Simulator::PublicMissing, "Public fehlt (SIM)"},
    {Simulator::RestoreChannels, "Demo-Kanaele wiederherstellen"},
    {Simulator::TxFailureOn, "TX-Fehler aktiv (SIM)"},
    {Simulator::TxFailureOff, "TX-Fehler aus (SIM)"},
    {Simulator::NoiseQuiet, "Rauschpegel ruhig (SIM)"},
    {Simulator::NoiseHigh, "Rauschpegel hoch (SIM)"},
    {Simulator::NoiseUnknown, "Rauschpegel unbekannt (SIM)"},
};
