#include "device/keylock/KeyLock.h"
#include "device/messaging/MeshMessages.h"
#include "device/messaging/QuickTx.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using kibbus::ReplyEvidence;
using kibbus::TxState;

constexpr uint8_t keyEnter = 13;
constexpr uint8_t keyBack = 27;
constexpr uint8_t keyLeft = 180;
constexpr uint8_t keyUp = 181;
constexpr uint8_t keyDown = 182;
constexpr uint8_t keyRight = 183;

constexpr ReplyEvidence fullEvidence{true, true, true};

class QuickTxTest : public ::testing::Test {
protected:
    kibbus::QuickTx<MeshMessages> tx{};

    void SetUp() override { restart(); }
    void TearDown() override {
        kibbus::keyLock().clear();
        resetMeshMessages();
    }

    // Fresh device state with Quick TX open at its menu.
    void restart() {
        kibbus::keyLock().clear();
        resetMeshMessages();
        tx = {};
        tx.open();
    }

    void press(uint8_t key, uint32_t now = 0, int times = 1) {
        for (int i = 0; i < times; ++i) tx.input(key, messageMesh, now);
    }

    // From the menu to the preview (or the screen that replaces it) of one preset.
    void choose(int channel, int preset) {
        press(keyEnter);
        press(keyDown, 0, channel);
        press(keyEnter);
        press(keyDown, 0, preset);
        press(keyEnter);
    }

    // Confirms the preview at `requestAt` and lets the next poll hand the text over at `acceptAt`.
    void sendChosen(uint32_t requestAt, uint32_t acceptAt) {
        press(keyEnter, requestAt);
        tx.poll(messageMesh, acceptAt);
    }

    std::string viewedText() const { return tx.received[tx.viewedSlot(tx.view)].rxText; }
};

TEST_F(QuickTxTest, FourEntersSendHalloOnPublicExactlyOnce) {
    press(keyEnter, 100, 3);
    ASSERT_EQ(tx.state, TxState::Preview);
    EXPECT_STREQ(tx.channelName, "#Public");
    EXPECT_STREQ(tx.sendText, "Hallo");

    press(keyEnter, 100);
    EXPECT_EQ(tx.state, TxState::Requested);
    EXPECT_EQ(the_mesh.sendCount, 0u) << "confirmation alone sends nothing";

    tx.poll(messageMesh, 101);
    EXPECT_EQ(tx.state, TxState::Accepted);
    EXPECT_EQ(the_mesh.sendCount, 1u);
    EXPECT_STREQ(messageMesh.sentText, "Hallo");
    EXPECT_STREQ(messageMesh.sentChannel, "#Public");
    EXPECT_FALSE(tx.awaitingReply) << "#Public does not wait for an answer";

    press(keyEnter, 102);
    EXPECT_EQ(tx.state, TxState::Inbox);
    for (uint32_t now : {103u, 800u, 40000u}) tx.poll(messageMesh, now);
    EXPECT_EQ(the_mesh.sendCount, 1u) << "no resend";
}

struct PresetCase {
    int channel;
    int preset;
    const char* expectedText;  // empty: nothing may be sent
};

TEST_F(QuickTxTest, PresetsPreviewTheirExactBytesOrRefuseToSend) {
    const PresetCase cases[] = {
        {0, 2, "Wie geht\xE2\x80\x99s?"}, {1, 2, "Hop"}, {2, 0, "meteo"}, {2, 1, "hochwasser"}, {2, 2, ""},
        {2, 3, ""},  {3, 0, "traffic"}, {3, 7, "A13"},    {6, 3, "ACK 75"},     {7, 0, ""},
    };
    for (const PresetCase& c : cases) {
        restart();
        choose(c.channel, c.preset);
        const std::string label = "channel " + std::to_string(c.channel) + " preset " + std::to_string(c.preset);
        const bool sendable = c.expectedText[0] != '\0';
        EXPECT_EQ(tx.state, sendable ? TxState::Preview : TxState::Unconfirmed) << label;
        EXPECT_STREQ(tx.sendText, c.expectedText) << label;
        sendChosen(100, 101);
        press(keyEnter, 102);
        tx.poll(messageMesh, 103);
        EXPECT_EQ(the_mesh.sendCount, sendable ? 1u : 0u) << label;
        EXPECT_STREQ(messageMesh.sentText, c.expectedText) << label;
    }
}

struct ReplyTimingCase {
    int channel;
    uint32_t pollAt;
    uint8_t state;
    bool awaiting;
};

TEST_F(QuickTxTest, FirstPollAfterAcceptanceActsAtExactMilliseconds) {
    constexpr uint32_t acceptedAt = 5000;
    const ReplyTimingCase cases[] = {
        {2, acceptedAt + 699, TxState::Accepted, true},   {2, acceptedAt + 700, TxState::Waiting, true},
        {2, acceptedAt + 29999, TxState::Waiting, true},  {2, acceptedAt + 30000, TxState::NoReply, false},
        {3, acceptedAt + 700, TxState::Waiting, true},    {3, acceptedAt + 30000, TxState::NoReply, false},
        {0, acceptedAt + 30000, TxState::Accepted, false},
    };
    for (const ReplyTimingCase& c : cases) {
        restart();
        choose(c.channel, 0);
        sendChosen(4000, acceptedAt);
        tx.poll(messageMesh, c.pollAt);
        const std::string label = "channel " + std::to_string(c.channel) + " at +" + std::to_string(c.pollAt - acceptedAt);
        EXPECT_EQ(tx.state, c.state) << label;
        EXPECT_EQ(tx.awaitingReply, c.awaiting) << label;
        EXPECT_EQ(the_mesh.sendCount, 1u) << label;
    }
}

TEST_F(QuickTxTest, ReplyWaitStepsThroughWaitingToNoReplyWithOneSend) {
    choose(2, 0);
    sendChosen(0, 1000);
    const std::pair<uint32_t, uint8_t> steps[] = {
        {1699, TxState::Accepted}, {1700, TxState::Waiting}, {30999, TxState::Waiting}, {31000, TxState::NoReply},
        {90000, TxState::NoReply},
    };
    for (const auto& [now, state] : steps) {
        tx.poll(messageMesh, now);
        EXPECT_EQ(tx.state, state) << "poll at " << now;
    }
    EXPECT_EQ(the_mesh.sendCount, 1u);
}

struct CorrelationCase {
    const char* label;
    const char* channel;
    ReplyEvidence evidence;
    uint32_t afterAcceptance;
    bool verified;
};

TEST_F(QuickTxTest, OnlyFullEvidenceOnTheQueriedChannelCompletesTheWait) {
    const CorrelationCase cases[] = {
        {"all flags on the channel", "#Varnel", fullEvidence, 800, true},
        {"other case without hash", "varnel", fullEvidence, 800, true},
        {"upper case", "#VARNEL", fullEvidence, 800, true},
        {"last millisecond of the window", "#Varnel", fullEvidence, 29999, true},
        {"window over", "#Varnel", fullEvidence, 30000, false},
        {"no evidence", "#Varnel", {false, false, false}, 800, false},
        {"sender not authenticated", "#Varnel", {false, true, true}, 800, false},
        {"transport not matched", "#Varnel", {true, false, true}, 800, false},
        {"query not matched", "#Varnel", {true, true, false}, 800, false},
        {"wrong channel", "#Public", fullEvidence, 800, false},
        {"two hashes", "##Varnel", fullEvidence, 800, false},
        {"longer name", "#Varnel2", fullEvidence, 800, false},
        {"no channel", nullptr, fullEvidence, 800, false},
    };
    for (const CorrelationCase& c : cases) {
        restart();
        choose(2, 0);
        sendChosen(0, 1000);
        tx.poll(messageMesh, 1700);
        ASSERT_EQ(tx.state, TxState::Waiting) << c.label;
        tx.receive(c.channel, "DEMO BOT", "reply", 1000 + c.afterAcceptance, c.evidence);
        EXPECT_EQ(tx.state, c.verified ? TxState::Verified : TxState::Waiting) << c.label;
        EXPECT_EQ(tx.awaitingReply, !c.verified) << c.label;
        EXPECT_EQ(tx.receivedCount, 1) << c.label << ": stored either way";
    }
}

TEST_F(QuickTxTest, ArmedQueryIsVerifiedEvenAfterClosing) {
    choose(3, 0);
    sendChosen(0, 1000);
    press(keyEnter, 1001);
    ASSERT_EQ(tx.state, TxState::Inbox);
    press(keyBack, 1002, 2);
    ASSERT_EQ(tx.state, TxState::Idle);
    tx.receive("#trafic", "DEMO BOT", "ok", 2000, fullEvidence);
    EXPECT_EQ(tx.state, TxState::Verified);
}

TEST_F(QuickTxTest, ChoosingAnotherChannelEndsTheAwaitedReply) {
    choose(2, 0);
    sendChosen(0, 1000);
    press(keyEnter, 1001);
    press(keyBack, 1002);
    ASSERT_EQ(tx.state, TxState::Menu);
    press(keyEnter, 1003, 2);
    ASSERT_STREQ(tx.channelName, "#Public");
    for (const char* channel : {"#Public", "#Varnel"}) {
        tx.receive(channel, "DEMO BOT", "reply", 2000, fullEvidence);
        EXPECT_EQ(tx.state, TxState::Presets) << channel;
    }
}

TEST_F(QuickTxTest, ChoosingTheSameChannelAgainKeepsTheAwaitedReply) {
    choose(2, 0);
    sendChosen(0, 1000);
    press(keyEnter, 1001);
    press(keyBack, 1002);
    press(keyEnter, 1003);
    press(keyDown, 1003, 2);
    press(keyEnter, 1003);
    ASSERT_EQ(tx.state, TxState::Presets);
    tx.receive("#Varnel", "DEMO BOT", "reply", 2000, fullEvidence);
    EXPECT_EQ(tx.state, TxState::Verified);
}

TEST_F(QuickTxTest, UnconfiguredChannelChoiceKeepsTheAwaitedReply) {
    choose(2, 0);
    sendChosen(0, 1000);
    press(keyEnter, 1001);
    press(keyBack, 1002);
    messageMesh.setChannel(0, "#different");
    press(keyEnter, 1003, 2);
    ASSERT_EQ(tx.state, TxState::NoChannel);
    tx.receive("#Varnel", "DEMO BOT", "reply", 2000, fullEvidence);
    EXPECT_EQ(tx.state, TxState::Verified) << "the queried channel still answers";
}

struct TimeoutCase {
    const char* label;
    uint8_t state;
    uint32_t pollAt;
    uint8_t expectedState;
    bool awaiting;
};

TEST_F(QuickTxTest, ReplyWindowEndsOnlyTheExpectationOutsideTheWaitScreens) {
    constexpr uint32_t outcomeAt = 1000;
    const TimeoutCase cases[] = {
        {"inbox before the window ends", TxState::Inbox, outcomeAt + 29999, TxState::Inbox, true},
        {"inbox", TxState::Inbox, outcomeAt + 30000, TxState::Inbox, false},
        {"closed", TxState::Idle, outcomeAt + 30000, TxState::Idle, false},
        {"menu", TxState::Menu, outcomeAt + 30000, TxState::Menu, false},
        {"presets of the same channel", TxState::Presets, outcomeAt + 30000, TxState::Presets, false},
        {"failed", TxState::Failed, outcomeAt + 30000, TxState::Failed, false},
        {"waiting", TxState::Waiting, outcomeAt + 30000, TxState::NoReply, false},
    };
    for (const TimeoutCase& c : cases) {
        tx = {};
        tx.state = c.state;
        tx.channel = 2;
        tx.stamp = outcomeAt;
        tx.awaitingReply = true;
        tx.poll(messageMesh, c.pollAt);
        EXPECT_EQ(tx.state, c.expectedState) << c.label;
        EXPECT_EQ(tx.awaitingReply, c.awaiting) << c.label;
        EXPECT_EQ(the_mesh.sendCount, 0u) << c.label;
    }
}

TEST_F(QuickTxTest, EnterOpensTheInboxAtTheNewestEntryKeepingTheWait) {
    for (uint8_t from : {TxState::Menu, TxState::Accepted, TxState::Waiting, TxState::NoReply}) {
        tx = {};
        tx.state = from;
        tx.cursor = from == TxState::Menu ? 1 : 0;
        tx.view = 2;
        tx.scroll = 3;
        tx.awaitingReply = true;
        press(keyEnter, 10);
        EXPECT_EQ(tx.state, TxState::Inbox) << "from " << int(from);
        EXPECT_EQ(tx.view, 0) << "from " << int(from);
        EXPECT_EQ(tx.scroll, 0) << "from " << int(from);
        EXPECT_TRUE(tx.awaitingReply) << "from " << int(from);
    }
}

TEST_F(QuickTxTest, ReceptionWithoutPendingQueryOnlyFillsTheRing) {
    tx.receive("#Public", "DEMO BOT", "hi", 10, fullEvidence);
    EXPECT_EQ(tx.state, TxState::Menu);
    EXPECT_EQ(tx.receivedCount, 1);
    EXPECT_TRUE(tx.received[0].senderAuthenticated);
}

TEST_F(QuickTxTest, MenuClickBeforeHandOverCancelsTheSendForGood) {
    press(keyEnter, 0, 4);
    ASSERT_EQ(tx.state, TxState::Requested);
    kibbus::keyLock().menuPress(100);
    tx.poll(messageMesh, 101);
    EXPECT_EQ(tx.state, TxState::Failed);
    kibbus::keyLock().clear();
    tx.poll(messageMesh, 200);
    EXPECT_EQ(tx.state, TxState::Failed);
    EXPECT_EQ(the_mesh.sendCount, 0u);
}

TEST_F(QuickTxTest, BackEndFailureIsShownAndNeverRetried) {
    messageMesh.failSends = true;
    choose(1, 0);
    sendChosen(0, 1);
    EXPECT_EQ(tx.state, TxState::Failed);
    messageMesh.failSends = false;
    press(keyEnter, 2);
    tx.poll(messageMesh, 3);
    EXPECT_EQ(tx.state, TxState::Failed);
    EXPECT_EQ(the_mesh.sendCount, 0u);
}

TEST_F(QuickTxTest, ChannelRenamedAfterChoosingFailsTheSend) {
    choose(0, 0);
    messageMesh.setChannel(0, "#different");
    sendChosen(0, 1);
    EXPECT_EQ(tx.state, TxState::Failed);
    EXPECT_EQ(the_mesh.sendCount, 0u);
}

TEST_F(QuickTxTest, MissingChannelNameShowsNoChannelAndReturnsToIt) {
    messageMesh.setChannel(4, "#different");
    press(keyEnter);
    press(keyDown, 0, 4);
    press(keyEnter);
    EXPECT_EQ(tx.state, TxState::NoChannel);
    press(keyEnter);
    EXPECT_EQ(tx.state, TxState::Channels);
    EXPECT_EQ(tx.cursor, 4) << "back at the channel that was not found";
}

TEST_F(QuickTxTest, ChannelIsFoundByNameWhateverTheSlotOrder) {
    const char* reversed[8] = {"#bot", "#trier", "#saarloorlux", "#luxembourg", "#trafic", "#Varnel", "#Test", "#public"};
    for (uint32_t slot = 0; slot < 8; ++slot) messageMesh.setChannel(slot, reversed[slot]);
    choose(0, 0);
    EXPECT_STREQ(tx.channelName, "#public") << "the name as the back-end stores it";
    sendChosen(0, 1);
    EXPECT_EQ(tx.state, TxState::Accepted);
    EXPECT_STREQ(messageMesh.sentChannel, "#public");
}

TEST_F(QuickTxTest, KeysAreIgnoredWhileBusyOrClosed) {
    kibbus::keyLock().phase = kibbus::KeyLock::Locked;
    press(keyEnter);
    press(keyBack);
    EXPECT_EQ(tx.state, TxState::Menu);
    kibbus::keyLock().clear();

    tx = {};
    press(keyEnter);
    EXPECT_EQ(tx.state, TxState::Idle);
}

struct CursorCase {
    const char* label;
    uint8_t state;
    uint8_t channel;
    uint8_t cursor;
    uint8_t key;
    uint8_t expectedCursor;
};

TEST_F(QuickTxTest, ListCursorsWrapAround) {
    const CursorCase cases[] = {
        {"menu up from first", TxState::Menu, 0, 0, keyUp, 2},
        {"menu right from last", TxState::Menu, 0, 2, keyRight, 0},
        {"channels left from first", TxState::Channels, 0, 0, keyLeft, 7},
        {"channels down from last", TxState::Channels, 0, 7, keyDown, 0},
        {"traffic presets up from first", TxState::Presets, 3, 0, keyUp, 7},
        {"test presets down from last", TxState::Presets, 1, 2, keyDown, 0},
        {"bot presets stay", TxState::Presets, 7, 0, keyDown, 0},
        {"contacts toggle", TxState::Contacts, 0, 0, keyLeft, 1},
        {"contacts toggle back", TxState::Contacts, 0, 1, keyDown, 0},
        {"preview ignores directions", TxState::Preview, 0, 1, keyDown, 1},
    };
    for (const CursorCase& c : cases) {
        tx.state = c.state;
        tx.channel = c.channel;
        tx.cursor = c.cursor;
        press(c.key);
        EXPECT_EQ(tx.cursor, c.expectedCursor) << c.label;
        EXPECT_EQ(tx.state, c.state) << c.label;
    }
}

struct BackCase {
    uint8_t from;
    uint8_t to;
    uint8_t cursor;
    bool awaiting;
    uint16_t scroll;
};

TEST_F(QuickTxTest, BackStepFollowsTheStateTable) {
    constexpr uint8_t channel = 3;
    constexpr uint8_t preset = 5;
    constexpr uint8_t cursor = 2;
    constexpr uint16_t scroll = 4;
    const BackCase cases[] = {
        {TxState::Idle, TxState::Idle, cursor, true, scroll},
        {TxState::Menu, TxState::Idle, cursor, true, scroll},
        {TxState::Channels, TxState::Menu, 0, true, 0},
        {TxState::Presets, TxState::Channels, channel, true, scroll},
        {TxState::Preview, TxState::Presets, preset, false, scroll},
        {TxState::Requested, TxState::Presets, preset, false, scroll},
        {TxState::Accepted, TxState::Presets, preset, false, scroll},
        {TxState::Failed, TxState::Presets, preset, false, scroll},
        {TxState::NoChannel, TxState::Menu, 0, true, 0},
        {TxState::Unconfirmed, TxState::Presets, preset, false, scroll},
        {TxState::Waiting, TxState::Presets, preset, false, scroll},
        {TxState::Verified, TxState::Menu, 0, true, 0},
        {TxState::NoReply, TxState::Presets, preset, false, scroll},
        {TxState::Inbox, TxState::Menu, 0, true, 0},
        {TxState::Contacts, TxState::Menu, 0, true, 0},
        {15, TxState::Menu, 0, true, 0},
        {255, TxState::Menu, 0, true, 0},
    };
    for (const BackCase& c : cases) {
        tx = {};
        tx.state = c.from;
        tx.channel = channel;
        tx.preset = preset;
        tx.cursor = cursor;
        tx.scroll = scroll;
        tx.awaitingReply = true;
        press(keyBack);
        EXPECT_EQ(tx.state, c.to) << "from " << int(c.from);
        EXPECT_EQ(tx.cursor, c.cursor) << "from " << int(c.from);
        EXPECT_EQ(tx.awaitingReply, c.awaiting) << "from " << int(c.from);
        EXPECT_EQ(tx.scroll, c.scroll) << "from " << int(c.from);
    }
}

TEST_F(QuickTxTest, BackFromRequestedCancelsTheRequest) {
    press(keyEnter, 0, 4);
    press(keyBack, 1);
    tx.poll(messageMesh, 2);
    EXPECT_EQ(tx.state, TxState::Presets);
    EXPECT_EQ(the_mesh.sendCount, 0u);
}

TEST_F(QuickTxTest, CloseReturnsToIdleFromDeepInside) {
    choose(3, 6);
    tx.close();
    EXPECT_EQ(tx.state, TxState::Idle);
}

TEST_F(QuickTxTest, RingKeepsTheEightNewestAndMarksTruncation) {
    char text[250];
    for (unsigned i = 0; i < 12; ++i) {
        std::snprintf(text, sizeof text, "PART %u: %0200u", i, i);
        tx.receive("#Public", "DEMO NODE", text, 800 + i, {});
    }
    EXPECT_EQ(tx.receivedCount, 8);
    EXPECT_EQ(tx.receivedHead, 4);
    const kibbus::RxSlot& newest = tx.received[tx.viewedSlot(0)];
    EXPECT_TRUE(newest.truncated);
    std::snprintf(text, sizeof text, "PART %u: %0200u", 11u, 11u);
    EXPECT_EQ(std::string(newest.rxText), std::string(text, 192));
    EXPECT_EQ(std::string(tx.received[tx.viewedSlot(7)].rxText).substr(0, 8), "PART 4: ");
}

struct FieldCase {
    const char* label;
    const char* channel;
    const char* sender;
    size_t textLength;  // 0 with nullText: null text
    bool nullText;
    std::string expectedChannel;
    std::string expectedSender;
    size_t storedLength;
    bool truncated;
};

TEST_F(QuickTxTest, ReceptionFieldsAreCutAndAlwaysTerminated) {
    const std::string longName(50, 'c');
    const FieldCase cases[] = {
        {"null everything", nullptr, nullptr, 0, true, "", "", 0, false},
        {"empty text", "", "", 0, false, "", "", 0, false},
        {"192 bytes fit", "#Public", "A", 192, false, "#Public", "A", 192, false},
        {"193 bytes are cut", "#Public", "A", 193, false, "#Public", "A", 192, true},
        {"huge text", "#Public", "A", 100000, false, "#Public", "A", 192, true},
        {"long names", longName.c_str(), longName.c_str(), 1, false, longName.substr(0, 31), longName.substr(0, 31),
         1, false},
    };
    for (const FieldCase& c : cases) {
        const std::string text(c.textLength, 'x');
        tx.receive(c.channel, c.sender, c.nullText ? nullptr : text.c_str(), 0, {});
        const kibbus::RxSlot& slot = tx.received[tx.viewedSlot(0)];
        EXPECT_EQ(std::string(slot.rxChannel), c.expectedChannel) << c.label;
        EXPECT_EQ(std::string(slot.rxSender), c.expectedSender) << c.label;
        EXPECT_EQ(std::string(slot.rxText).size(), c.storedLength) << c.label;
        EXPECT_EQ(slot.truncated, c.truncated) << c.label;
    }
}

TEST_F(QuickTxTest, ReceptionKeepsUtf8BytesAsTheyCame) {
    tx.receive("#Public", "L\xC3\xB6we", "Gr\xC3\xBC\xC3\x9F" "e \xFF", 0, {});
    EXPECT_STREQ(tx.received[0].rxSender, "L\xC3\xB6we");
    EXPECT_STREQ(tx.received[0].rxText, "Gr\xC3\xBC\xC3\x9F" "e \xFF");
}

TEST_F(QuickTxTest, ReceiveViewScrollsWithinTheTextAndStepsThroughTheRing) {
    tx.receive("#Public", "OLD", "oldest", 0, {});
    tx.receive("#Public", "MID", "middle", 0, {});
    tx.receive("#Public", "NEW", std::string(5 * 21, 'r').c_str(), 0, {});
    press(keyDown);
    press(keyEnter);
    ASSERT_EQ(tx.state, TxState::Inbox);
    ASSERT_EQ(tx.view, 0);

    press(keyDown, 0, 10);
    EXPECT_EQ(tx.scroll, 3) << "the last two rows stay on screen";
    press(keyUp, 0, 10);
    EXPECT_EQ(tx.scroll, 0);

    press(keyDown);
    press(keyLeft);
    EXPECT_EQ(tx.view, 2) << "left from the newest wraps to the oldest";
    EXPECT_EQ(tx.scroll, 0);
    EXPECT_EQ(viewedText(), "oldest");
    press(keyDown);
    EXPECT_EQ(tx.scroll, 0) << "a one-row text does not scroll";
    press(keyRight);
    EXPECT_EQ(tx.view, 0);
    press(keyRight);
    EXPECT_EQ(viewedText(), "middle");
}

TEST_F(QuickTxTest, EmptyReceiveViewDoesNotMove) {
    press(keyDown);
    press(keyEnter);
    for (uint8_t key : {keyLeft, keyRight, keyDown, keyUp}) press(key);
    EXPECT_EQ(tx.view, 0);
    EXPECT_EQ(tx.scroll, 0);
}

TEST_F(QuickTxTest, ContactsAreReachedFromTheMenu) {
    press(keyUp);
    press(keyEnter);
    EXPECT_EQ(tx.state, TxState::Contacts);
    EXPECT_EQ(tx.cursor, 0);
}

}  // namespace
