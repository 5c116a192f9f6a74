#include "simulator/DeviceStatics.h"

#include <cstring>
#include <type_traits>

#include "device/hal/Clock.h"
#include "device/hal/DeviceRecords.h"
#include "device/keylock/KeyLock.h"
#include "device/messaging/DeviceQuickTx.h"
#include "device/messaging/MeshMessages.h"

namespace device_statics {

namespace {

// Copying bytes is a faithful copy only for a type without pointers to itself or owned memory.
template <typename T>
Record record(const char* name, T& object) {
    static_assert(std::is_trivially_copyable_v<T>, "a device static is swapped as bytes");
    return {name, &object, sizeof object};
}

std::vector<Record> allRecords() {
    return {
        record("simMillis", simMillis),
        record("rtc_clock", rtc_clock),
        record("radio_driver", radio_driver),
        record("sensors", sensors),
        record("kuv", kuv),
        record("kuvBatteryMv", kuvBatteryMv),
        record("chargeStatus", chargeStatus),
        record("messageMesh", messageMesh),
        record("messages", messages),
        record("the_mesh", the_mesh),
        record("kibbus::quickTx", kibbus::quickTx),
        record("kibbus::keyLock()::lock", kibbus::keyLock()),
    };
}

std::size_t imageBytes() {
    std::size_t total = 0;
    for (const Record& r : records()) total += r.size;
    return total;
}

}  // namespace

const std::vector<Record>& records() {
    static const std::vector<Record> all = allRecords();
    return all;
}

void save(Image& image) {
    image.resize(imageBytes());
    uint8_t* at = image.data();
    for (const Record& r : records()) {
        std::memcpy(at, r.address, r.size);
        at += r.size;
    }
}

void restore(const Image& image) {
    const uint8_t* at = image.data();
    for (const Record& r : records()) {
        std::memcpy(r.address, at, r.size);
        at += r.size;
    }
}

}  // namespace device_statics
