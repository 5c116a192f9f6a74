#include "device/hal/DeviceRecords.h"

#include "device/hal/Clock.h"

RadioDriver radio_driver = {0, 0, 0, 0};
kibbus::GroundMotion sensors = {false, -1, -1, 0};
// Same start state as a freshly built simulator, so the records agree with simMillis from the outset.
KuvState kuv = {0, kibbus::kStartMillis, kibbus::kStartMillis, 0, 0, 0};
uint32_t kuvBatteryMv = 0;
uint32_t chargeStatus = 0;

namespace kibbus {

void resetDeviceRecords(uint32_t startMillis) {
    radio_driver = {0, 0, 0, 0};
    sensors = {false, -1, -1, 0};
    kuv = {0, startMillis, startMillis, 0, 0, 0};
    kuvBatteryMv = 0;
    chargeStatus = 0;
}

}  // namespace kibbus
