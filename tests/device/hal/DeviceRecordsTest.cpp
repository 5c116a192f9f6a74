#include <gtest/gtest.h>

#include "device/hal/Clock.h"
#include "device/hal/DeviceRecords.h"

namespace {

void scribbleOverRecords() {
    radio_driver = {7, 8, 9, -80};
    sensors = {true, 123456, 5000, 777};
    kuv = {8, 5, 6, 2, 1, 1};
    kuvBatteryMv = 1;
    chargeStatus = 1;
}

TEST(DeviceRecords, ResetGivesNoTrafficNoFixAndAMascotStartingNow) {
    for (uint32_t start : {kibbus::kStartMillis, uint32_t{0}}) {
        scribbleOverRecords();
        kibbus::resetDeviceRecords(start);
        EXPECT_EQ(radio_driver.rxCount, 0u) << start;
        EXPECT_EQ(radio_driver.txCount, 0u) << start;
        EXPECT_EQ(radio_driver.errorCount, 0u) << start;
        EXPECT_EQ(radio_driver.noiseDbm, 0) << start;
        EXPECT_FALSE(sensors.fix) << start;
        EXPECT_EQ(sensors.courseMilliDeg, -1) << start;
        EXPECT_EQ(sensors.speedMilliKnots, -1) << start;
        EXPECT_EQ(sensors.sampleAt, 0u) << start;
        EXPECT_EQ(kuv.kind, 0u) << start;
        EXPECT_EQ(kuv.since, start);
        EXPECT_EQ(kuv.lastActivity, start);
        EXPECT_EQ(kuv.error, 0u) << start;
        EXPECT_EQ(kuv.lowBattery, 0u) << start;
        EXPECT_EQ(kuv.charging, 0u) << start;
        EXPECT_EQ(kuvBatteryMv, 0u) << start;
        EXPECT_EQ(chargeStatus, 0u) << start;
    }
}

}  // namespace
