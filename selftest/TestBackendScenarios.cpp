#include "selftest/Scenarios.h"

#include "device/keylock/KeyLock.h"
#include "device/messaging/QuickTx.h"
#include "device/screens/UIScreen.h"
#include "selftest/Expect.h"
#include "selftest/TestBackend.h"

#include <cstdio>
#include <cstring>

namespace selftest {

namespace {

using kibbus::ReplyEvidence;
using kibbus::TxState;
using TestQuickTx = kibbus::QuickTx<Backend>;

constexpr ReplyEvidence noEvidence{false, false, false};
constexpr ReplyEvidence withoutQuery{true, true, false};
constexpr ReplyEvidence fullEvidence{true, true, true};

// The self-test's own Quick TX machine with its back-end; groups 3 to 5 share one bench.
struct Bench {
    Backend backend = reversedSlotBackend();
    TestQuickTx machine{};

    // Every field zero, then the Quick TX menu with its cursor on the first entry.
    void freshMachine() {
        machine = TestQuickTx{};
        machine.state = TxState::Menu;
    }
    void key(char code, uint32_t now, unsigned times = 1) {
        for (unsigned i = 0; i < times; ++i) machine.input(static_cast<uint8_t>(code), backend, now);
    }
    void poll(uint32_t now) { machine.poll(backend, now); }
};

void quickTxPresetMatrix(Bench& bench) {
    for (uint32_t channel = 0; channel < kibbus::txChannelCount; ++channel) {
        const uint32_t presets = kibbus::txPresetCount(channel);
        for (uint32_t preset = 0; preset < (presets > 0 ? presets : 1); ++preset) {
            const char* expected = kibbus::txPreset(channel, preset).sendText;
            bench.freshMachine();
            bench.key(keyEnter, 100);
            bench.key(keyDown, 100, channel);
            bench.key(keyEnter, 100);
            bench.key(keyDown, 100, preset);
            bench.key(keyEnter, 100);
            const uint32_t sendsBefore = bench.backend.sendCount;

            if (expected[0] == '\0') {
                expect(bench.machine.state == TxState::Unconfirmed, "Unknown commands disabled");
                bench.key(keyEnter, 100);
                bench.poll(101);
                expect(bench.backend.sendCount == sendsBefore, "No invented bot command");
                continue;
            }
            expect(bench.machine.state == TxState::Preview, "Explicit command preview");
            expect(std::strcmp(bench.machine.sendText, expected) == 0, "Exact UTF-8 preview bytes");
            bench.key(keyEnter, 100);
            expect(bench.machine.state == TxState::Requested && bench.backend.sendCount == sendsBefore,
                   "TX REQUESTED before adapter queue");
            bench.poll(101);
            expect(bench.machine.state == TxState::Accepted && bench.backend.sendCount == sendsBefore + 1 &&
                       std::strcmp(bench.backend.sentText, expected) == 0,
                   "Exact selected text sent once");
            bench.key(keyEnter, 102);
            bench.poll(103);
            expect(bench.backend.sendCount == sendsBefore + 1, "No duplicate or automatic resend");
        }
    }
}

void replyCorrelation(Bench& bench) {
    for (uint32_t channel : {2u, 3u, 7u}) {
        const char* name = kibbus::txChannel(channel);
        bench.freshMachine();
        bench.key(keyEnter, 0);
        bench.key(keyDown, 0, channel);
        bench.key(keyEnter, 0, 2);
        if (bench.machine.state != TxState::Preview) continue;  // "#bot" has no text to send

        bench.key(keyEnter, 0);
        bench.poll(1);
        bench.poll(701);
        expect(bench.machine.state == TxState::Waiting, "Reply wait follows local acceptance");
        bench.machine.receive(name, "random", "unrelated text", 702, noEvidence);
        expect(bench.machine.state == TxState::Waiting, "Sender text cannot authenticate a reply");
        bench.machine.receive("#Public", "DEMO BOT", "wrong channel", 703, fullEvidence);
        expect(bench.machine.state == TxState::Waiting, "Wrong channel not correlated");
        bench.machine.receive(name, "DEMO BOT", "missing query evidence", 704, withoutQuery);
        expect(bench.machine.state == TxState::Waiting, "No guessed query correlation");
        bench.machine.receive(name, "DEMO BOT", "DEMO verified reply", 705, fullEvidence);
        expect(bench.machine.state == TxState::Verified, "Only sufficient transport evidence correlates");
    }
}

void boundedReceiveRing(Bench& bench) {
    for (unsigned i = 0; i < 12; ++i) {
        char part[250];
        std::snprintf(part, sizeof part, "PART %u: %0200u", i, i);
        bench.machine.receive("#Public", "DEMO NODE", part, 800 + i, noEvidence);
    }
    const kibbus::RxSlot& newest = bench.machine.received[bench.machine.viewedSlot(0)];
    expect(bench.machine.receivedCount == kibbus::rxRingSize && newest.truncated,
           "Bounded multipart ring and visible truncation");
}

void pendingMenuCancelsSend() {
    kibbus::keyLock().clear();
    Bench bench;
    bench.freshMachine();
    bench.key(keyEnter, 0, 4);  // channel list, "#Public", "Hallo" previewed, send requested
    kibbus::keyLock().menuPress(100);
    bench.poll(101);
    expect(bench.backend.sendCount == 0 && bench.machine.state == TxState::Failed,
           "Pending MENU cancels a not-yet-queued Quick TX");
    kibbus::keyLock().clear();
}

}  // namespace

void quickTxOnTestBackend(SelfTestRun&) {
    kibbus::keyLock().clear();
    Bench bench;
    quickTxPresetMatrix(bench);
    replyCorrelation(bench);
    boundedReceiveRing(bench);
    pendingMenuCancelsSend();
}

}  // namespace selftest
