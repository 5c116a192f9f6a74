#include "device/display/DesktopDisplay.h"
#include "device/display/TextRows.h"
#include "device/messaging/MeshMessages.h"
#include "device/messaging/QuickTx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using kibbus::TxState;

struct Line {
    int y;
    std::string text;
};

// Frame of the given lines, each drawn as a Quick TX line is: left-aligned 21-character rows.
std::vector<uint8_t> frameOf(const std::vector<Line>& lines) {
    DesktopDisplay display;
    display.startFrame(0);
    for (const Line& line : lines) kibbus::oledLine(display, 0, line.y, line.text.c_str(), 0, 21);
    return {display.pixels, display.pixels + sizeof display.pixels};
}

std::vector<uint8_t> frameOf(const kibbus::QuickTx<MeshMessages>& tx) {
    DesktopDisplay display;
    display.startFrame(0);
    display.setColor(0);
    tx.render(display, messageMesh);
    return {display.pixels, display.pixels + sizeof display.pixels};
}

// Lines that differ between two frames, by the 8-pixel text band they fall in, for readable failures.
std::string differingRows(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    std::string rows;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            const size_t index = static_cast<size_t>(y / 8 * 128 + x);
            if (((a[index] ^ b[index]) >> (y % 8)) & 1) {
                rows += std::to_string(y) + " ";
                break;
            }
        }
    }
    return rows;
}

kibbus::QuickTx<MeshMessages> machine(uint8_t state, uint8_t cursor, uint8_t channel = 0, uint8_t preset = 0) {
    kibbus::QuickTx<MeshMessages> tx{};
    tx.state = state;
    tx.cursor = cursor;
    tx.channel = channel;
    tx.preset = preset;
    return tx;
}

kibbus::QuickTx<MeshMessages> preview(uint8_t channel, uint8_t preset) {
    kibbus::QuickTx<MeshMessages> tx = machine(TxState::Preview, 0, channel, preset);
    std::snprintf(tx.channelName, sizeof tx.channelName, "%s", kibbus::txChannel(channel));
    std::snprintf(tx.sendText, sizeof tx.sendText, "%s", kibbus::txPreset(channel, preset).sendText);
    return tx;
}

kibbus::QuickTx<MeshMessages> inboxWith(const char* text, const char* sender, uint16_t scroll) {
    kibbus::QuickTx<MeshMessages> tx = machine(TxState::Inbox, 0);
    tx.receive("#Public", sender, text, 0, {});
    tx.scroll = scroll;
    return tx;
}

struct ScreenCase {
    const char* label;
    kibbus::QuickTx<MeshMessages> tx;
    std::vector<Line> lines;
};

TEST(QuickTxView, EveryStateDrawsItsLines) {
    auto waiting = preview(2, 0);
    waiting.state = TxState::Waiting;
    auto verified = inboxWith("reply", "DEMO BOT", 0);
    verified.state = TxState::Verified;
    const std::string rows = std::string(21, 'a') + std::string(21, 'b') + std::string(21, 'c') + "dd";
    const std::string longText(209, 'x');

    const ScreenCase cases[] = {
        {"idle", machine(TxState::Idle, 0), {}},
        {"beyond the last state", machine(15, 0), {}},
        {"menu", machine(TxState::Menu, 1), {{20, "  Quick TX"}, {33, "> Live RX / Inbox"}, {46, "  Contacts"}}},
        {"channels second page",
         machine(TxState::Channels, 5),
         {{20, "  #luxembourg"}, {30, "> #saarloorlux"}, {40, "  #trier"}, {50, "  #bot"}}},
        {"alert presets",
         machine(TxState::Presets, 0, 2),
         {{19, "NOSRV // VARNEL"}, {30, "> Meteo"}, {38, "  Hochwasser ?"}, {46, "  RAD ?"}, {54, "  Warnungen ?"}}},
        {"traffic presets second page",
         machine(TxState::Presets, 5, 3),
         {{19, "TRAFIC // QUICK TX"}, {30, "  A4 ?"}, {38, "> A6 ?"}, {46, "  A7 ?"}, {54, "  A13 ?"}}},
        {"test presets stop at the list's end",
         machine(TxState::Presets, 2, 1),
         {{19, "TEST // QUICK TX"}, {30, "  Ping"}, {38, "  Test"}, {46, "> Hop"}}},
        {"bot preset", machine(TxState::Presets, 0, 7), {{19, "BOT // QUICK TX"}, {30, "> Befehl folgt ?"}}},
        {"confirmed bot preview", preview(2, 0), {{19, "#Varnel"}, {29, "meteo"}, {56, "[ENTER] SEND / Back"}}},
        {"unconfirmed bot preview",
         preview(2, 1),
         {{19, "#Varnel"}, {29, "hochwasser"}, {42, "Bot unbestaetigt"}, {56, "[ENTER] SEND / Back"}}},
        {"plain channel preview", preview(0, 0), {{19, "#Public"}, {29, "Hallo"}, {56, "[ENTER] SEND / Back"}}},
        {"requested", machine(TxState::Requested, 0), {{24, "TX REQUESTED"}}},
        {"accepted",
         machine(TxState::Accepted, 0),
         {{23, "DEVICE ACCEPTED"}, {36, "Kein Empfangs-ACK"}, {50, "Enter: Live RX"}}},
        {"failed", machine(TxState::Failed, 0), {{24, "TX FAILED"}, {40, "Kein Auto-Retry"}}},
        {"no channel",
         machine(TxState::NoChannel, 0),
         {{24, "CHANNEL NOT"}, {34, "CONFIGURED"}, {50, "Enter: Kanaele"}}},
        {"unconfirmed",
         machine(TxState::Unconfirmed, 0),
         {{24, "COMMAND UNCONFIRMED"}, {38, "Kein Befehl bekannt"}, {51, "Kein Versand"}}},
        {"waiting",
         waiting,
         {{20, "REPLY // WAITING"}, {31, "QUERY: meteo"}, {42, "WAITING FOR REPLY..."}, {55, "Enter: Live RX"}}},
        {"no reply",
         machine(TxState::NoReply, 0),
         {{24, "NO REPLY RECEIVED"}, {38, "Keine verif. Antwort"}, {52, "Enter: Live RX"}}},
        {"contact A", machine(TxState::Contacts, 0), {{24, "DEMO NODE A"}, {45, "Read-only contact"}}},
        {"contact B", machine(TxState::Contacts, 1), {{24, "DEMO NODE B"}, {45, "Read-only contact"}}},
        {"empty inbox", machine(TxState::Inbox, 0), {{25, "No local messages"}}},
        {"inbox entry",
         inboxWith("hello", "DEMO BOT", 0),
         {{18, "RX UNVERIFIED 1/1"}, {27, "#Public"}, {36, "hello"}, {56, "1 DEMO BOT"}}},
        {"verified entry",
         verified,
         {{18, "VERIFIED RESPONSE 1/1"}, {27, "#Public"}, {36, "reply"}, {56, "1 DEMO BOT"}}},
        {"scrolled to the third row",
         inboxWith(rows.c_str(), "N", 2),
         {{18, "RX UNVERIFIED 1/1"}, {27, "#Public"}, {36, std::string(21, 'c')}, {44, "dd"}, {56, "3 N"}}},
        {"line feed splits the rows",
         inboxWith("first\nsecond", "N", 0),
         {{18, "RX UNVERIFIED 1/1"}, {27, "#Public"}, {36, "first"}, {44, "second"}, {56, "1 N"}}},
        {"truncated reception",
         inboxWith(longText.c_str(), "N", 0),
         {{18, "RX UNVERIFIED 1/1"},
          {27, "#Public"},
          {36, std::string(21, 'x')},
          {44, std::string(21, 'x')},
          {56, "TRUNCATED / RAM limit"}}},
    };
    for (const ScreenCase& c : cases) {
        const std::vector<uint8_t> drawn = frameOf(c.tx);
        const std::vector<uint8_t> expected = frameOf(c.lines);
        EXPECT_EQ(drawn, expected) << c.label << ": rows differ at y " << differingRows(drawn, expected);
    }
}

TEST(QuickTxView, ViewStepsToOlderReceptionsInTheHeader) {
    kibbus::QuickTx<MeshMessages> tx = machine(TxState::Inbox, 0);
    tx.receive("#Test", "OLD", "older", 0, {});
    tx.receive("#Public", "NEW", "newer", 0, {});
    tx.view = 1;
    EXPECT_EQ(frameOf(tx), frameOf({{18, "RX UNVERIFIED 2/2"}, {27, "#Test"}, {36, "older"}, {56, "1 OLD"}}));
}

// Lit pixels inside a rectangle of a page frame.
std::set<std::pair<int, int>> litPixels(const std::vector<uint8_t>& frame, int x0, int y0, int w, int h) {
    std::set<std::pair<int, int>> lit;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            if ((frame[static_cast<size_t>(y / 8 * 128 + x)] >> (y % 8)) & 1) lit.insert({x, y});
        }
    }
    return lit;
}

TEST(QuickTxView, PreviewDrawsTheTypographicApostropheByHand) {
    // "Wie geht’s?" at y 29: the apostrophe is the ninth character, its cell starts at x 48.
    const std::vector<uint8_t> frame = frameOf(preview(0, 2));
    const std::set<std::pair<int, int>> apostrophe = {{50, 30}, {51, 30}, {50, 31}, {51, 31}, {49, 32}, {50, 32}};
    EXPECT_EQ(litPixels(frame, 48, 29, 6, 8), apostrophe);
}

}  // namespace
