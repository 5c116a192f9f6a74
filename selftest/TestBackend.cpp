#include "selftest/TestBackend.h"

#include "device/messaging/ChannelName.h"

#include <cstdio>

namespace selftest {

namespace {
constexpr const char* reversedChannels[Backend::slotCount] = {
    "#bot", "#trier", "#saarloorlux", "#luxembourg", "#trafic", "#Varnel", "#Test", "#Public",
};
}  // namespace

bool Backend::prepareNamed(const char* name) {
    for (const auto& slot : channelSlots) {
        if (kibbus::sameChannelName(slot, name)) {
            std::snprintf(preparedName, sizeof preparedName, "%s", slot);
            return true;
        }
    }
    return false;
}

bool Backend::send(const char* text) {
    if (failSends) return false;
    ++sendCount;
    std::snprintf(sentText, sizeof sentText, "%s", text != nullptr ? text : "");
    return true;
}

Backend reversedSlotBackend() {
    Backend backend;
    for (int i = 0; i < Backend::slotCount; ++i) {
        std::snprintf(backend.channelSlots[i], sizeof backend.channelSlots[i], "%s", reversedChannels[i]);
    }
    return backend;
}

}  // namespace selftest
