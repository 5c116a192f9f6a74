#include "device/hal/Clock.h"

uint32_t simMillis = kibbus::kStartMillis;
uint32_t rtc_clock = kibbus::kStartUtc;

namespace kibbus {
namespace {

constexpr int64_t secondsPerDay = 86400;
constexpr int64_t switchHourUtc = 3600;  // both switches fall at 01:00 UTC

bool isLeapYear(int64_t year) {
    return year % 4 == 0 && (year % 400 == 0 || year % 100 != 0);
}

// Day number (0 = 1970-01-01, a Thursday) of the last Sunday before day firstOfNextMonth.
int64_t lastSundayBefore(int64_t firstOfNextMonth) {
    return firstOfNextMonth - 1 - (firstOfNextMonth + 3) % 7;
}

}  // namespace

int32_t offset(uint32_t utc, bool zone) {
    if (!zone) return 0;
    int64_t year = 1970;
    int64_t yearStartDay = 0;
    for (;;) {
        const int64_t nextStartDay = yearStartDay + (isLeapYear(year) ? 366 : 365);
        if (nextStartDay * secondsPerDay > utc) break;
        yearStartDay = nextStartDay;
        ++year;
    }
    const int64_t leap = isLeapYear(year) ? 1 : 0;
    const int64_t springSwitch = lastSundayBefore(yearStartDay + 90 + leap) * secondsPerDay + switchHourUtc;
    if (utc < springSwitch) return 3600;
    const int64_t autumnSwitch = lastSundayBefore(yearStartDay + 304 + leap) * secondsPerDay + switchHourUtc;
    return utc < autumnSwitch ? 7200 : 3600;
}

int64_t localSeconds(uint32_t utc, bool zone) {
    return int64_t{utc} + offset(utc, zone);
}

void advanceClocks(uint32_t ms, uint32_t& carryMs) {
    simMillis += ms;
    // 64 bits so a huge step cannot wrap the carry and lose seconds.
    const uint64_t pending = uint64_t{carryMs} + ms;
    rtc_clock += static_cast<uint32_t>(pending / 1000);
    carryMs = static_cast<uint32_t>(pending % 1000);
}

}  // namespace kibbus
