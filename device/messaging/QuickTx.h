#pragma once

#include "device/display/TextRows.h"
#include "device/keylock/KeyLock.h"
#include "device/messaging/ChannelName.h"
#include "device/messaging/QuickTxView.h"

#include <concepts>
#include <cstdint>
#include <cstddef>
#include <cstdio>

namespace kibbus {

// ---- Channels and presets -------------------------------------------------------------------

struct TxPreset {
    const char* label;
    const char* sendText;  // empty: no known command, never sent
    bool botConfirmed;
};

inline constexpr uint32_t txChannelCount = 8;

inline constexpr const char* txChannelNames[txChannelCount] = {
    "#Public", "#Test", "#Varnel", "#trafic", "#luxembourg", "#saarloorlux", "#trier", "#bot",
};

inline constexpr const char* txMenuTitles[txChannelCount] = {
    "PUBLIC // QUICK TX", "TEST // QUICK TX",  "NOSRV // VARNEL",   "TRAFIC // QUICK TX",
    "LUXEMBOURG // TX",   "SAARLOORLUX // TX", "TRIER // QUICK TX", "BOT // QUICK TX",
};

inline constexpr TxPreset publicItems[] = {
    {"Hallo", "Hallo", false},
    {"Moin", "Moin", false},
    {"Wie geht’s?", "Wie geht’s?", false},
    {"ACK 75", "ACK 75", false},
};

inline constexpr TxPreset testItems[] = {
    {"Ping", "Ping", false},
    {"Test", "Test", false},
    {"Hop", "Hop", false},
};

inline constexpr TxPreset alertItems[] = {
    {"Meteo", "meteo", true},
    {"Hochwasser", "hochwasser", false},
    {"RAD", "", false},
    {"Warnungen", "", false},
};

inline constexpr TxPreset trafficItems[] = {
    {"Traffic", "traffic", false}, {"Info", "info", false}, {"A1", "A1", false},
    {"A3", "A3", false},           {"A4", "A4", false},     {"A6", "A6", false},
    {"A7", "A7", false},           {"A13", "A13", false},
};

inline constexpr TxPreset botItems[] = {
    {"Befehl folgt", "", false},
};

struct TxPresetList {
    const TxPreset* items;
    uint32_t count;
};

template <uint32_t N>
constexpr TxPresetList presetList(const TxPreset (&items)[N]) {
    return {items, N};
}

inline constexpr TxPresetList txPresetLists[txChannelCount] = {
    presetList(publicItems), presetList(testItems),   presetList(alertItems),  presetList(trafficItems),
    presetList(publicItems), presetList(publicItems), presetList(publicItems), presetList(botItems),
};

// Channel name of a Quick TX channel index; empty above 7.
constexpr const char* txChannel(uint32_t channel) {
    return channel < txChannelCount ? txChannelNames[channel] : "";
}

// Title of a channel's preset list; "QUICK TX" above 7.
constexpr const char* txMenu(uint32_t channel) {
    return channel < txChannelCount ? txMenuTitles[channel] : "QUICK TX";
}

constexpr uint32_t txPresetCount(uint32_t channel) {
    return channel < txChannelCount ? txPresetLists[channel].count : 0;
}

// A channel's preset, or "Unavailable" without text for anything outside the tables.
constexpr TxPreset txPreset(uint32_t channel, uint32_t index) {
    if (index >= txPresetCount(channel)) return {"Unavailable", "", false};
    return txPresetLists[channel].items[index];
}

// Channels where a bot answers, so a send waits for a reply.
constexpr bool txExpectsReply(uint32_t channel) {
    return channel == 2 || channel == 3 || channel == 7;
}

// ---- The machine ----------------------------------------------------------------------------

// The three pieces of transport evidence that come with a reception.
struct ReplyEvidence {
    bool senderAuthenticated;
    bool transportMatched;
    bool queryMatched;  // the reception answers this node's pending query
};

struct RxSlot {
    char rxChannel[32] = {};
    char rxSender[32] = {};
    char rxText[193] = {};
    bool senderAuthenticated = false;
    bool truncated = false;  // the text was longer than rxText holds
};

// Quick TX state numbers, as stored in QuickTxRecord::state.
struct TxState {
    enum : uint8_t {
        Idle = 0,
        Menu,
        Channels,
        Presets,
        Preview,
        Requested,
        Accepted,
        Failed,
        NoChannel,
        Unconfirmed,
        Waiting,
        Verified,
        NoReply,
        Inbox,
        Contacts,
    };
};

inline constexpr uint32_t replyWaitDelayMs = 700;  // acceptance to the Waiting screen
inline constexpr uint32_t replyWindowMs = 30000;   // from the send outcome
inline constexpr uint8_t rxRingSize = 8;
inline constexpr uint8_t menuEntries = 3;

// Everything Quick TX remembers; it starts all zero, which is Idle with an empty ring.
struct QuickTxRecord {
    RxSlot received[rxRingSize] = {};
    uint8_t receivedHead = 0;
    uint8_t receivedCount = 0;
    uint8_t state = 0;
    uint8_t cursor = 0;
    uint8_t channel = 0;
    uint8_t preset = 0;
    uint8_t view = 0;  // 0 = newest reception
    uint16_t scroll = 0;
    uint32_t stamp = 0;
    bool awaitingReply = false;
    char sendText[64] = {};
    char channelName[32] = {};

    bool isOpen() const { return state != TxState::Idle; }
    // The ring slot shown for a view index (0 newest, counting back).
    uint8_t viewedSlot(uint8_t viewIndex) const {
        return static_cast<uint8_t>((receivedHead + rxRingSize - viewIndex % rxRingSize - 1) % rxRingSize);
    }
};

// What a message back-end offers Quick TX: channel lookup by name and a send that is accepted or failed.
template <class B>
concept QuickTxBackend = requires(B& backend, const char* text) {
    { backend.prepareNamed(text) } -> std::same_as<bool>;
    { backend.send(text) } -> std::same_as<bool>;
    { backend.preparedName[0] } -> std::convertible_to<char>;
};

// Preset messages on named group channels: explicit preview, exactly one send per confirmation,
// reply correlation only on the same channel with full evidence, a ring of the last eight receptions.
template <QuickTxBackend Backend>
class QuickTx : public QuickTxRecord {
public:
    // Enter on the Messages page: opens the menu; does nothing while already open.
    void open() {
        if (isOpen()) return;
        state = TxState::Menu;
        cursor = 0;
        scroll = 0;
    }

    void input(uint8_t key, Backend& backend, uint32_t now) {
        if (keyLock().busy() || state == TxState::Idle) return;
        if (key == keyBack) {
            back();
            return;
        }
        if (key == keyEnter) {
            enter(backend, now);
        } else if (key >= keyLeft && key <= keyRight) {
            move(key);
        }
    }

    // One step back towards Idle; the facade repeats it to close Quick TX.
    void back() {
        switch (state) {
        case TxState::Idle:
            return;
        case TxState::Preview:
        case TxState::Requested:
        case TxState::Accepted:
        case TxState::Failed:
        case TxState::Unconfirmed:
        case TxState::Waiting:
        case TxState::NoReply:
            state = TxState::Presets;
            cursor = preset;
            awaitingReply = false;
            return;
        case TxState::Presets:
            state = TxState::Channels;
            cursor = channel;
            return;
        case TxState::Menu:
            state = TxState::Idle;
            return;
        default:
            state = TxState::Menu;
            cursor = 0;
            scroll = 0;
            return;
        }
    }

    void close() {
        while (isOpen()) back();
    }

    // Hands a requested text to the back-end once, and runs the reply timers.
    void poll(Backend& backend, uint32_t now) {
        if (state == TxState::Requested) handOver(backend, now);
        if (state == TxState::Accepted && awaitingReply && now - stamp >= replyWaitDelayMs) {
            state = TxState::Waiting;
        }
        if (awaitingReply && now - stamp >= replyWindowMs) {
            awaitingReply = false;
            if (state == TxState::Accepted || state == TxState::Waiting) state = TxState::NoReply;
        }
    }

    // Stores any reception in the ring; it completes a pending query only with full evidence on its channel.
    void receive(const char* rxChannel, const char* sender, const char* text, uint32_t now,
                 ReplyEvidence evidence) {
        RxSlot& slot = received[receivedHead];
        slot = RxSlot{};
        std::snprintf(slot.rxChannel, sizeof slot.rxChannel, "%s", rxChannel ? rxChannel : "");
        std::snprintf(slot.rxSender, sizeof slot.rxSender, "%s", sender ? sender : "");
        std::snprintf(slot.rxText, sizeof slot.rxText, "%s", text ? text : "");
        slot.truncated = longerThan(text, sizeof slot.rxText - 1);
        slot.senderAuthenticated = evidence.senderAuthenticated;
        receivedHead = static_cast<uint8_t>((receivedHead + 1) % rxRingSize);
        if (receivedCount < rxRingSize) ++receivedCount;

        const bool answersQuery = awaitingReply && now - stamp < replyWindowMs &&
                                  sameChannelName(rxChannel, channelName) && evidence.senderAuthenticated &&
                                  evidence.transportMatched && evidence.queryMatched;
        if (answersQuery) {
            awaitingReply = false;
            state = TxState::Verified;
            view = 0;
            scroll = 0;
        }
    }

    template <class Display>
    void render(Display& display, const Backend&) const {
        renderQuickTx(display, *this);
    }

private:
    static constexpr uint8_t keyEnter = 13;
    static constexpr uint8_t keyBack = 27;
    static constexpr uint8_t keyLeft = 180;
    static constexpr uint8_t keyUp = 181;
    static constexpr uint8_t keyDown = 182;
    static constexpr uint8_t keyRight = 183;

    // Reads at most limit + 1 bytes, so a text of any length is measured in bounded time.
    static bool longerThan(const char* text, size_t limit) {
        if (text == nullptr) return false;
        for (size_t i = 0; i <= limit; ++i) {
            if (text[i] == '\0') return false;
        }
        return true;
    }

    static uint8_t stepWrapped(uint8_t value, uint32_t count, bool forward) {
        return static_cast<uint8_t>((value + (forward ? 1 : count - 1)) % count);
    }

    void handOver(Backend& backend, uint32_t now) {
        // A MENU click or a lock between confirmation and hand-over cancels the send for good.
        if (keyLock().busy()) {
            state = TxState::Failed;
            return;
        }
        const bool accepted = backend.send(sendText);
        stamp = now;
        awaitingReply = accepted && txExpectsReply(channel);
        state = accepted ? TxState::Accepted : TxState::Failed;
    }

    void enter(Backend& backend, uint32_t now) {
        switch (state) {
        case TxState::Menu: {
            constexpr uint8_t targets[menuEntries] = {TxState::Channels, TxState::Inbox, TxState::Contacts};
            if (cursor >= menuEntries) return;
            state = targets[cursor];
            view = 0;
            cursor = 0;
            scroll = 0;
            return;
        }
        case TxState::Channels:
            channel = cursor;
            cursor = 0;
            if (backend.prepareNamed(txChannel(channel))) {
                // An awaited reply belongs to the channel it was asked on; moving to another one ends the wait.
                if (!sameChannelName(backend.preparedName, channelName)) awaitingReply = false;
                std::snprintf(channelName, sizeof channelName, "%s", backend.preparedName);
                state = TxState::Presets;
            } else {
                state = TxState::NoChannel;
            }
            return;
        case TxState::Presets:
            preset = cursor;
            std::snprintf(sendText, sizeof sendText, "%s", txPreset(channel, preset).sendText);
            state = sendText[0] != '\0' ? TxState::Preview : TxState::Unconfirmed;
            return;
        case TxState::Preview:
            stamp = now;
            state = TxState::Requested;
            return;
        case TxState::Accepted:
        case TxState::Waiting:
        case TxState::NoReply:
            state = TxState::Inbox;
            view = 0;
            scroll = 0;
            return;
        case TxState::NoChannel:
            state = TxState::Channels;
            cursor = channel;
            return;
        default:
            return;
        }
    }

    void move(uint8_t key) {
        const bool forward = key == keyDown || key == keyRight;
        switch (state) {
        case TxState::Menu:
            cursor = stepWrapped(cursor, menuEntries, forward);
            return;
        case TxState::Channels:
            cursor = stepWrapped(cursor, txChannelCount, forward);
            return;
        case TxState::Presets:
            if (const uint32_t count = txPresetCount(channel); count > 0) cursor = stepWrapped(cursor, count, forward);
            return;
        case TxState::Verified:
        case TxState::Inbox:
            browse(key);
            return;
        case TxState::Contacts:
            cursor = cursor == 0 ? 1 : 0;
            return;
        default:
            return;
        }
    }

    // Left and right step through the ring (right to older receptions), up and down scroll the text.
    void browse(uint8_t key) {
        if (key == keyLeft || key == keyRight) {
            if (receivedCount > 0) view = stepWrapped(view, receivedCount, key == keyRight);
            scroll = 0;
        } else if (key == keyUp) {
            if (scroll > 0) --scroll;
        } else if (view < receivedCount && scroll + 2u < wrappedTextLines(received[viewedSlot(view)].rxText)) {
            ++scroll;
        }
    }
};

}  // namespace kibbus
