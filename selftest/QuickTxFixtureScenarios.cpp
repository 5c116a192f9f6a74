/*
 * Walks Quick TX from the menus through preview, request and acceptance to the failure and reply
 * cases. Enter on a preview only requests a send; the hand-over happens at the next poll, which
 * advance(1) triggers, so the checks before and after that step expect different send counts.
 * Separate cases use a new Simulator, which resets the cursor, the channel slots and the count.
 * Cases that take the run add fixtures, the others only assert.
 */
#include "selftest/Scenarios.h"

#include "device/messaging/QuickTx.h"
#include "device/screens/UIScreen.h"
#include "selftest/Expect.h"
#include "selftest/Fixture.h"
#include "selftest/Steps.h"
#include "simulator/ScriptedInput.h"
#include "simulator/Simulator.h"

#include <string>

namespace selftest {

namespace {

std::string channelMenuName(uint32_t channel) { return "quick-channel-menu-" + std::to_string(channel); }

// Channel 1, preset 0 and "-preview" give quick-1-0-preview; the numbers are indices from 0.
std::string presetName(uint32_t channel, uint32_t preset, const char* suffix) {
    return "quick-" + std::to_string(channel) + "-" + std::to_string(preset) + suffix;
}

// Every preset index a channel's list shows (a channel always shows at least one row).
uint32_t presetRows(uint32_t channel) {
    const uint32_t count = kibbus::txPresetCount(channel);
    return count > 0 ? count : 1;
}

void channelAndPresetMenus(SelfTestRun& run) {
    run.beginGroup("Quick TX channel and preset menus");
    for (uint32_t channel = 0; channel < kibbus::txChannelCount; ++channel) {
        // A new Simulator per channel puts the cursor back at the top, so the number of Down
        // presses equals the channel index.
        Simulator simulator;
        simulator.goToPage(page("Messages"));
        press(simulator, keyEnter);
        press(simulator, keyEnter);
        for (uint32_t i = 0; i < channel; ++i) press(simulator, keyDown);
        image(simulator, channelMenuName(channel), run);
        press(simulator, keyEnter);
        for (uint32_t preset = 0; preset < presetRows(channel); ++preset) {
            image(simulator, "quick-preset-menu-" + std::to_string(channel) + "-" + std::to_string(preset), run);
            // Moves on to the row imaged next; the press after the last row has no image and ends
            // with this Simulator.
            press(simulator, keyDown);
        }
    }
}

void previewRequestAndAcceptance(SelfTestRun& run) {
    run.beginGroup("Quick TX preview, request and acceptance of every preset");
    for (uint32_t channel = 0; channel < kibbus::txChannelCount; ++channel) {
        for (uint32_t preset = 0; preset < presetRows(channel); ++preset) {
            // presetRows gives 1 for a channel without presets, so index 0 is asked for there too
            // and txPreset has to answer it.
            const std::string expected = kibbus::txPreset(channel, preset).sendText;
            Simulator simulator;
            scripted::openTx(simulator, channel, preset);
            image(simulator, presetName(channel, preset, "-preview"), run);
            press(simulator, keyEnter);
            // A preset without text yields only its preview image. The poll still runs, because a
            // wrong send would show up only after it.
            if (expected.empty()) {
                simulator.advance(1);
                expect(simulator.simulatedSends() == 0, "Unavailable bot text never sends");
                continue;
            }
            image(simulator, presetName(channel, preset, "-requested"), run);
            // Enter has been pressed but no poll has run, so the count must still be 0.
            expect(simulator.simulatedSends() == 0, "No premature send");
            simulator.advance(1);
            image(simulator, presetName(channel, preset, "-accepted"), run);
            expect(simulator.simulatedSends() == 1 && simulator.lastSimulatedText() == expected &&
                       simulator.lastSimulatedChannel() == kibbus::txChannel(channel),
                   "Native simulator uses exact text and verified channel name");
            // The text is already accepted; a second Enter followed by a poll must leave the count
            // at 1.
            press(simulator, keyEnter);
            simulator.advance(1);
            expect(simulator.simulatedSends() == 1, "Native duplicate Enter cannot resend");
        }
    }
}

// Confirm the preview and let the next poll hand the text over.
void confirmAndPoll(Simulator& simulator) {
    press(simulator, keyEnter);
    simulator.advance(1);
}

void missingChannel(SelfTestRun& run) {
    run.beginGroup("Missing channel");
    Simulator simulator;
    // Slot 0 exists but bears another name, so ending in NoChannel shows that the channel is
    // looked up by name and not by position.
    simulator.setSimChannel(0, "#different");
    scripted::openTx(simulator, 0, 0);
    image(simulator, "quick-channel-missing", run);
    expect(simulator.simulatedSends() == 0 && simulator.quickPage() == kibbus::TxState::NoChannel,
           "Missing channel is not an ordinal fallback");
}

void shuffledChannelSlots() {
    Simulator simulator;
    // #Public now sits in slot 1. Choosing by index would send channel 0's text to #Test.
    simulator.setSimChannel(0, "#Test");
    simulator.setSimChannel(1, "#Public");
    scripted::openTx(simulator, 0, 1);
    confirmAndPoll(simulator);
    expect(simulator.lastSimulatedChannel() == "#Public" && simulator.lastSimulatedText() == "Moin",
           "Shuffled channel indices verified by name");
}

void sendFailure(SelfTestRun& run) {
    run.beginGroup("Send failure");
    Simulator simulator;
    // Set before the confirmation, because the poll inside confirmAndPoll is what attempts the
    // send.
    simulator.setSimTxFailure(true);
    scripted::openTx(simulator, 1, 0);
    confirmAndPoll(simulator);
    image(simulator, "quick-tx-failed", run);
    // A refused send is not counted, so the count stays 0 although the attempt was made.
    expect(simulator.simulatedSends() == 0 && simulator.quickPage() == kibbus::TxState::Failed,
           "Send error does not invent an acceptance");
}

void groupRepliesInInbox(SelfTestRun& run) {
    run.beginGroup("Group replies in the inbox");
    Simulator simulator;
    // A text is sent first, so the group messages arrive while a reply could be expected;
    // otherwise the attribution check below would prove little.
    scripted::openTx(simulator, 0, 0);
    confirmAndPoll(simulator);
    simulator.advance(700);
    simulator.receiveSimulated("#Public", "DEMO BOT",
                               "SIMULATED: Part 1/2. Long reply text for scrolling. This packet is not an "
                               "authenticated bot identity. More text follows in another separate message. "
                               "No real radio data.",
                               false, false, false);
    simulator.receiveSimulated("#Public", "DEMO BOT",
                               "SIMULATED: Part 2/2. All parts remain available in the bounded RAM inbox.", false,
                               false, false);
    // The sender's name and the timing fit a reply, yet neither is proof of who answered, so the
    // state must not become Verified.
    expect(simulator.quickPage() != kibbus::TxState::Verified, "Group text is not falsely attributed");

    // Part 2 arrived last and is imaged first; Right then leads to the earlier part.
    press(simulator, keyEnter);
    image(simulator, "reply-rx-multipart-latest", run);
    press(simulator, keyRight);
    image(simulator, "reply-rx-multipart-first", run);
    // Part 1 is the long text, so it is the one scrolled.
    for (int i = 0; i < 6; ++i) press(simulator, keyDown);
    image(simulator, "reply-rx-scrolled", run);
    expect(simulator.textOverflows() == 0, "Long replies scroll within display");
}

void replyWaitAndTimeout(SelfTestRun& run) {
    run.beginGroup("Reply wait and timeout");
    for (uint32_t channel = 0; channel < kibbus::txChannelCount; ++channel) {
        // Skips channels that await no reply, and those whose first preset is empty, since nothing
        // would be sent and no wait would begin.
        if (!kibbus::txExpectsReply(channel) || kibbus::txPreset(channel, 0).sendText[0] == '\0') continue;
        Simulator simulator;
        scripted::openTx(simulator, channel, 0);
        confirmAndPoll(simulator);
        // Same 700 ms as in the inbox case, here imaged while the reply is still awaited.
        simulator.advance(700);
        image(simulator, "reply-waiting-" + std::to_string(channel), run);
        // Reaches 30700 ms after the poll without any message received.
        simulator.advance(30000);
        image(simulator, "reply-timeout-" + std::to_string(channel), run);
        // A count still at 1 shows that running out of time did not send the text again.
        expect(simulator.simulatedSends() == 1 && simulator.quickPage() == kibbus::TxState::NoReply,
               "Timeout without automatic retry");
    }
}

}  // namespace

void quickTxMenusAndPresets(SelfTestRun& run) {
    channelAndPresetMenus(run);
    previewRequestAndAcceptance(run);
}

void quickTxOnSimulator(SelfTestRun& run) {
    missingChannel(run);
    shuffledChannelSlots();
    sendFailure(run);
    groupRepliesInInbox(run);
    replyWaitAndTimeout(run);
}

}  // namespace selftest
