/*
 * Keeps a table of named channels, a ring of received texts and the counters beside them in three
 * global objects. A send takes two steps: prepareNamed picks a slot and copies its name, then send
 * checks that copy against the table before it counts and records the text. resetMeshMessages
 * replaces all three objects together.
 */
#include "device/messaging/MeshMessages.h"

#include "device/messaging/ChannelName.h"

#include <cstdio>
#include <cstring>

MeshMessages messageMesh;
MessageInbox messages;
MeshNode the_mesh;

namespace {

// Copies at most `limit` bytes, each outside printable ASCII stored as '?', always terminated.
void copyPrintable(char* dest, size_t limit, const char* src) {
    size_t length = 0;
    for (; src != nullptr && src[length] != '\0' && length < limit; ++length) {
        const unsigned char byte = static_cast<unsigned char>(src[length]);
        dest[length] = (byte >= 0x20 && byte <= 0x7E) ? static_cast<char>(byte) : '?';
    }
    dest[length] = '\0';
}

}  // namespace

bool MeshMessages::prepareNamed(const char* name) {
    // Cleared first, so a failed lookup leaves nothing prepared and send refuses, even after an
    // earlier success.
    preparedIndex = -1;
    int found = -1;
    for (int slot = 0; slot < channelCount; ++slot) {
        if (!kibbus::sameChannelName(name, channelSlots[slot])) continue;
        if (found >= 0) return false;  // an ambiguous table never yields a channel
        found = slot;
    }
    if (found < 0) return false;
    preparedIndex = found;
    std::snprintf(preparedName, sizeof preparedName, "%s", channelSlots[found]);
    return true;
}

bool MeshMessages::send(const char* text) {
    // The comparison is exact, so changing the slot after prepareNamed, even from "#Test" to
    // "#test", blocks sends until a new lookup succeeds.
    const bool slotStillPrepared = preparedIndex >= 0 && preparedIndex < channelCount &&
                                   std::strcmp(channelSlots[preparedIndex], preparedName) == 0;
    if (failSends || !slotStillPrepared || text == nullptr) return false;
    // Tested last, so refusedCount grows only for sends that passed the other checks.
    if (radioOff) {
        the_mesh.refusedCount += 1;
        return false;
    }
    the_mesh.sendCount += 1;
    std::snprintf(sentText, sizeof sentText, "%s", text);
    std::snprintf(sentChannel, sizeof sentChannel, "%s", preparedName);
    return true;
}

void MeshMessages::setChannel(uint32_t slot, const char* name) {
    if (slot >= static_cast<uint32_t>(channelCount)) return;
    std::snprintf(channelSlots[slot], sizeof channelSlots[slot], "%s", name ? name : "");
}

void MeshMessages::restoreDefaultChannels() {
    std::memcpy(channelSlots, MeshMessages{}.channelSlots, sizeof channelSlots);
}

void MessageInbox::store(const char* sender, const char* text) {
    Slot& slot = slots[next];
    copyPrintable(slot.sender, senderBytes - 1, sender);
    copyPrintable(slot.text, textBytes - 1, text);
    // From 7 the index wraps to 0, which is the oldest slot once the ring is full.
    next = static_cast<uint8_t>((next + 1) % slotCount);
    if (count < slotCount) ++count;
}

void resetMeshMessages() {
    messageMesh = MeshMessages{};
    messages = MessageInbox{};
    the_mesh = MeshNode{};
}
