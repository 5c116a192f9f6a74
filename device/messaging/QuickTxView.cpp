/*
 * Draws one Quick TX screen from the record's state, without changing the record. renderQuickTx
 * first looks for the state in a table of fixed texts and stops there if it finds it; otherwise a
 * switch picks the renderer that fills in the cursor, channel, preset or reception. Text rows all
 * pass through line(). The state numbers and preset tables come from QuickTx.h, and a new state
 * shows nothing until it has a table row or a switch case.
 */
#include "device/messaging/QuickTxView.h"

#include "device/display/DisplayDriver.h"
#include "device/display/TextRows.h"
#include "device/messaging/QuickTx.h"

#include <cstdio>

namespace kibbus {
namespace {

struct Line {
    int y;
    const char* text;
};

// The screens that are fixed text only, one table row per state.
struct FixedScreen {
    uint8_t state;
    // Rows a screen leaves out are zero-initialised, so their text is null and renderQuickTx skips
    // them.
    Line lines[4];
};

constexpr FixedScreen fixedScreens[] = {
    {TxState::Requested, {{24, "TX REQUESTED"}}},
    {TxState::Accepted, {{23, "DEVICE ACCEPTED"}, {36, "Kein Empfangs-ACK"}, {50, "Enter: Live RX"}}},
    {TxState::Failed, {{24, "TX FAILED"}, {40, "Kein Auto-Retry"}}},
    {TxState::NoChannel, {{24, "CHANNEL NOT"}, {34, "CONFIGURED"}, {50, "Enter: Kanaele"}}},
    {TxState::Unconfirmed, {{24, "COMMAND UNCONFIRMED"}, {38, "Kein Befehl bekannt"}, {51, "Kein Versand"}}},
    {TxState::NoReply, {{24, "NO REPLY RECEIVED"}, {38, "Keine verif. Antwort"}, {52, "Enter: Live RX"}}},
};

constexpr int menuRowsY[menuEntries] = {20, 33, 46};
constexpr const char* menuLabels[menuEntries] = {"Quick TX", "Live RX / Inbox", "Contacts"};
constexpr uint32_t rowsPerPage = 4;

void line(DisplayDriver& display, int y, const char* text) {
    oledLine(display, 0, y, text, 0, rowChars);
}

char marker(bool selected) {
    return selected ? '>' : ' ';
}

bool flaggedUnconfirmed(uint32_t channel, uint32_t preset) {
    // Only channels that expect a reply can be flagged: on channel 2 "Meteo" is confirmed and
    // "Hochwasser" is flagged, while on channel 0 nothing is.
    return txExpectsReply(channel) && !txPreset(channel, preset).botConfirmed;
}

void renderMenu(DisplayDriver& display, const QuickTxRecord& tx) {
    char text[64];
    for (uint8_t i = 0; i < menuEntries; ++i) {
        std::snprintf(text, sizeof text, "%c %s", marker(tx.cursor == i), menuLabels[i]);
        line(display, menuRowsY[i], text);
    }
}

void renderChannels(DisplayDriver& display, const QuickTxRecord& tx) {
    char text[64];
    // First entry of the page holding the cursor: cursor 6 gives 6 - 2 = 4, so entries 4 to 7
    // show. Eight channels fill two pages exactly, so the loop needs no end check.
    const uint32_t first = tx.cursor - tx.cursor % rowsPerPage;
    for (uint32_t i = 0; i < rowsPerPage; ++i) {
        std::snprintf(text, sizeof text, "%c %s", marker(first + i == tx.cursor), txChannel(first + i));
        line(display, 20 + 10 * static_cast<int>(i), text);
    }
}

void renderPresets(DisplayDriver& display, const QuickTxRecord& tx) {
    line(display, 19, txMenu(tx.channel));
    char text[64];
    const uint32_t first = tx.cursor - tx.cursor % rowsPerPage;
    // Preset lists differ in length, so the loop also stops at the list's end; the three test
    // presets leave the fourth row undrawn.
    for (uint32_t i = 0; i < rowsPerPage && first + i < txPresetCount(tx.channel); ++i) {
        std::snprintf(text, sizeof text, "%c %s%s", marker(first + i == tx.cursor),
                      txPreset(tx.channel, first + i).label, flaggedUnconfirmed(tx.channel, first + i) ? " ?" : "");
        line(display, 30 + 8 * static_cast<int>(i), text);
    }
}

void renderPreview(DisplayDriver& display, const QuickTxRecord& tx) {
    line(display, 19, tx.channelName);
    // This is the same buffer that handOver passes to send, so the preview is built from the text
    // handed over.
    line(display, 29, tx.sendText);
    if (flaggedUnconfirmed(tx.channel, tx.preset)) line(display, 42, "Bot unbestaetigt");
    line(display, 56, "[ENTER] SEND / Back");
}

void renderWaiting(DisplayDriver& display, const QuickTxRecord& tx) {
    char text[64];
    line(display, 20, "REPLY // WAITING");
    std::snprintf(text, sizeof text, "QUERY: %.56s", tx.sendText);  // what fits the 64-byte line
    line(display, 31, text);
    line(display, 42, "WAITING FOR REPLY...");
    line(display, 55, "Enter: Live RX");
}

void renderContacts(DisplayDriver& display, const QuickTxRecord& tx) {
    line(display, 24, tx.cursor == 0 ? "DEMO NODE A" : "DEMO NODE B");
    line(display, 45, "Read-only contact");
}

// Start of row `row` of a text, or its end when the text has fewer rows.
const char* textRow(const char* text, uint32_t row) {
    // Stopping at the terminator means a row number past the end yields an empty string instead of
    // reading beyond the text.
    for (; row > 0 && *text != '\0'; --row) text = nextRow(text);
    return text;
}

void renderReceived(DisplayDriver& display, const QuickTxRecord& tx) {
    // Also covers an empty ring, where view 0 is not below count 0, so a slot that was never
    // filled is not shown.
    if (tx.view >= tx.receivedCount) {
        line(display, 25, "No local messages");
        return;
    }
    const RxSlot& slot = tx.received[tx.viewedSlot(tx.view)];
    char text[64];
    std::snprintf(text, sizeof text, "%s %u/%u", tx.state == TxState::Verified ? "VERIFIED RESPONSE" : "RX UNVERIFIED",
                  tx.view + 1u, static_cast<unsigned>(tx.receivedCount));
    line(display, 18, text);
    line(display, 27, slot.rxChannel);
    const char* firstRow = textRow(slot.rxText, tx.scroll);
    line(display, 36, firstRow);
    // Counted on from the first row, so one more step is enough. browse stops scrolling while two
    // rows remain: with five rows, scroll ends at 3 and the last two show.
    line(display, 44, textRow(firstRow, 1));
    if (slot.truncated) {
        line(display, 56, "TRUNCATED / RAM limit");
    } else {
        std::snprintf(text, sizeof text, "%u %s", tx.scroll + 1u, slot.rxSender);
        line(display, 56, text);
    }
}

}  // namespace

void renderQuickTx(DisplayDriver& display, const QuickTxRecord& tx) {
    display.setColor(1);
    display.setTextSize(1);
    for (const FixedScreen& screen : fixedScreens) {
        if (screen.state != tx.state) continue;
        for (const Line& fixed : screen.lines) {
            if (fixed.text != nullptr) line(display, fixed.y, fixed.text);
        }
        return;
    }
    switch (tx.state) {
    case TxState::Menu:
        renderMenu(display, tx);
        return;
    case TxState::Channels:
        renderChannels(display, tx);
        return;
    case TxState::Presets:
        renderPresets(display, tx);
        return;
    case TxState::Preview:
        renderPreview(display, tx);
        return;
    case TxState::Waiting:
        renderWaiting(display, tx);
        return;
    case TxState::Verified:
    case TxState::Inbox:
        renderReceived(display, tx);
        return;
    case TxState::Contacts:
        renderContacts(display, tx);
        return;
    default:
        return;  // Idle and unknown states draw nothing
    }
}

}  // namespace kibbus
