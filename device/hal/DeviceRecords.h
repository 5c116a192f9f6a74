#pragma once

#include <cstdint>

// Simulated radio counters, read by the home screen pages.
struct RadioDriver {
    uint32_t rxCount;
    uint32_t txCount;
    uint32_t errorCount;
    int32_t noiseDbm;  // -127..-1 is an estimate; anything else (0 included) means none yet
};

namespace kibbus {

// One GNSS ground-motion sample.
struct GroundMotion {
    bool fix;
    int64_t courseMilliDeg;   // 0..359999, -1 without a course
    int64_t speedMilliKnots;  // -1 without a speed
    uint32_t sampleAt;        // simMillis when the sample was taken
};

}  // namespace kibbus

// The status mascot record.
struct KuvState {
    uint32_t kind;          // 0 none, 1 RX, 2 TX, 3 Message, 4 Quiet, 5 Low batt, 6 Charging, 7 BLE, 8 Error
    uint32_t since;         // simMillis when kind was set
    uint32_t lastActivity;  // simMillis of the last packet or message
    uint16_t error;         // 0 none; the radio-error event sets 2
    uint8_t lowBattery;
    uint8_t charging;
};

extern RadioDriver radio_driver;
extern kibbus::GroundMotion sensors;
extern KuvState kuv;
extern uint32_t kuvBatteryMv;  // 0 normal battery, 1 low
extern uint32_t chargeStatus;  // 0 not charging, 1 charging

namespace kibbus {

// Puts every record above into its start state, with the mascot's times at startMillis:
// pass the simMillis the simulator starts from (kStartMillis when built, 0 after a reset).
void resetDeviceRecords(uint32_t startMillis);

}  // namespace kibbus
