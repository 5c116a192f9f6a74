#pragma once

#include <cstdint>

// The node's message back-end: eight named group channels, verified by name before any send.
// Nothing is transmitted; a send is a counter and two stored copies.
class MeshMessages {
public:
    static constexpr int channelCount = 8;
    static constexpr int nameBytes = 32;
    static constexpr int sentTextBytes = 193;

    char channelSlots[channelCount][nameBytes] = {
        "#Public", "#Test", "#Varnel", "#trafic", "#luxembourg", "#saarloorlux", "#trier", "#bot",
    };
    char preparedName[nameBytes] = {};
    char sentText[sentTextBytes] = {};
    char sentChannel[nameBytes] = {};
    int32_t preparedIndex = -1;
    bool failSends = false;
    bool radioOff = false;  // a radio that is switched off refuses every send

    // Remembers the one slot whose name matches; false (and no prepared channel) for none, several or null.
    bool prepareNamed(const char* name);
    // Accepted only while the prepared slot still holds exactly preparedName, sends do not fail and
    // the radio is on.
    bool send(const char* text);

    // Writes a slot name cut to 31 bytes; slots above 7 are ignored and null is taken as empty.
    void setChannel(uint32_t slot, const char* name);
    // Puts the eight demo names back into their slots and leaves everything else as it is.
    void restoreDefaultChannels();
};

// The bounded inbox: the eight newest received texts with their senders, printable ASCII only.
struct MessageInbox {
    static constexpr int slotCount = 8;
    static constexpr int senderBytes = 22;
    static constexpr int textBytes = 85;

    struct Slot {
        char sender[senderBytes];
        char text[textBytes];
    };

    Slot slots[slotCount] = {};
    uint8_t count = 0;
    uint8_t next = 0;
    uint32_t viewState[2] = {};

    // Overwrites the oldest slot; every byte outside 0x20..0x7E becomes '?', null is taken as empty.
    void store(const char* sender, const char* text);
    void resetView() { viewState[0] = viewState[1] = 0; }
};

// The node's own counters: every send, and of them the adverts and the discovery requests; the
// rest are channel messages. Messages the switched-off radio refused are counted apart.
struct MeshNode {
    uint32_t sendCount = 0;
    uint32_t advertCount = 0;
    uint32_t discoveryCount = 0;
    uint32_t refusedCount = 0;
};

extern MeshMessages messageMesh;
extern MessageInbox messages;
extern MeshNode the_mesh;

// Back-end, inbox (with its view state) and send counter to their start values.
void resetMeshMessages();
