#include "device/messaging/MeshMessages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* reversedSlots[8] = {"#bot",    "#trier", "#saarloorlux", "#luxembourg",
                                          "#trafic", "#Varnel", "#Test",       "#Public"};

class MeshMessagesTest : public ::testing::Test {
protected:
    void SetUp() override { resetMeshMessages(); }
    void TearDown() override { resetMeshMessages(); }

    static void reverseSlots() {
        for (uint32_t slot = 0; slot < 8; ++slot) messageMesh.setChannel(slot, reversedSlots[slot]);
    }
};

struct SlotEdit {
    int slot;  // -1: no edit
    const char* name;
};

struct PrepareCase {
    const char* label;
    SlotEdit edits[2];
    bool reversed;
    const char* name;
    bool found;
    int index;
};

TEST_F(MeshMessagesTest, PrepareNamedFindsOnlyAUniqueMatch) {
    const PrepareCase cases[] = {
        {"lower case without hash", {{-1, ""}, {-1, ""}}, false, "public", true, 0},
        {"upper case with hash", {{-1, ""}, {-1, ""}}, false, "#PUBLIC", true, 0},
        {"as stored", {{-1, ""}, {-1, ""}}, false, "#Public", true, 0},
        {"stored lower case", {{-1, ""}, {-1, ""}}, false, "VARNEL", true, 2},
        {"only one hash is skipped", {{-1, ""}, {-1, ""}}, false, "##Public", false, -1},
        {"prefix is not a match", {{-1, ""}, {-1, ""}}, false, "#Publi", false, -1},
        {"longer is not a match", {{-1, ""}, {-1, ""}}, false, "#Public2", false, -1},
        {"null name", {{-1, ""}, {-1, ""}}, false, nullptr, false, -1},
        {"only letters fold", {{0, "#[x]"}, {-1, ""}}, false, "{x}", false, -1},
        {"renamed slot", {{0, "#different"}, {-1, ""}}, false, "#Public", false, -1},
        {"two slots differing in case and hash", {{0, "test"}, {-1, ""}}, false, "#Test", false, -1},
        {"emptied slot is no longer found", {{0, ""}, {-1, ""}}, false, "#Public", false, -1},
        {"empty name finds the empty slot", {{0, ""}, {-1, ""}}, false, "", true, 0},
        {"lone hash finds the empty slot", {{3, ""}, {-1, ""}}, false, "#", true, 3},
        {"two empty slots are ambiguous", {{0, ""}, {5, "#"}}, false, "", false, -1},
        {"empty name without empty slot", {{-1, ""}, {-1, ""}}, false, "", false, -1},
        {"slot order plays no part", {{-1, ""}, {-1, ""}}, true, "#Public", true, 7},
    };
    for (const PrepareCase& c : cases) {
        resetMeshMessages();
        if (c.reversed) reverseSlots();
        for (const SlotEdit& edit : c.edits) {
            if (edit.slot >= 0) messageMesh.setChannel(static_cast<uint32_t>(edit.slot), edit.name);
        }
        EXPECT_EQ(messageMesh.prepareNamed(c.name), c.found) << c.label;
        EXPECT_EQ(messageMesh.preparedIndex, c.index) << c.label;
        const std::string expectedName = c.found ? messageMesh.channelSlots[c.index] : "";
        EXPECT_EQ(std::string(messageMesh.preparedName), expectedName) << c.label;
    }
}

TEST_F(MeshMessagesTest, FailedLookupDropsTheChannelButKeepsTheLastName) {
    ASSERT_TRUE(messageMesh.prepareNamed("#Varnel"));
    EXPECT_FALSE(messageMesh.prepareNamed("#nowhere"));
    EXPECT_EQ(messageMesh.preparedIndex, -1);
    EXPECT_STREQ(messageMesh.preparedName, "#Varnel");
    EXPECT_FALSE(messageMesh.send("meteo"));
}

struct SendCase {
    const char* label;
    bool reversed;
    const char* prepare;  // null: no lookup at all
    SlotEdit editAfterPrepare;
    bool failSends;
    bool accepted;
    const char* channel;  // sentChannel after an accepted send
};

TEST_F(MeshMessagesTest, SendIsAcceptedOnlyOnTheVerifiedUnchangedChannel) {
    const SendCase cases[] = {
        {"verified channel", false, "public", {-1, ""}, false, true, "#Public"},
        {"verified in reversed slots", true, "#Public", {-1, ""}, false, true, "#Public"},
        {"nothing prepared", false, nullptr, {-1, ""}, false, false, ""},
        {"lookup failed", false, "#missing", {-1, ""}, false, false, ""},
        {"slot renamed after lookup", false, "#Public", {0, "#different"}, false, false, ""},
        {"slot changed only in case", false, "#Public", {0, "#public"}, false, false, ""},
        {"other slot renamed", false, "#Public", {1, "#different"}, false, true, "#Public"},
        {"simulated transmit failure", false, "#Public", {-1, ""}, true, false, ""},
    };
    for (const SendCase& c : cases) {
        resetMeshMessages();
        if (c.reversed) reverseSlots();
        if (c.prepare != nullptr) messageMesh.prepareNamed(c.prepare);
        if (c.editAfterPrepare.slot >= 0) {
            messageMesh.setChannel(static_cast<uint32_t>(c.editAfterPrepare.slot), c.editAfterPrepare.name);
        }
        messageMesh.failSends = c.failSends;
        EXPECT_EQ(messageMesh.send("Hallo"), c.accepted) << c.label;
        EXPECT_EQ(the_mesh.sendCount, c.accepted ? 1u : 0u) << c.label;
        EXPECT_STREQ(messageMesh.sentText, c.accepted ? "Hallo" : "") << c.label;
        EXPECT_STREQ(messageMesh.sentChannel, c.channel) << c.label;
    }
}

TEST_F(MeshMessagesTest, SentTextKeeps192Bytes) {
    ASSERT_TRUE(messageMesh.prepareNamed("#Public"));
    const std::string text(300, 'x');
    ASSERT_TRUE(messageMesh.send(text.c_str()));
    EXPECT_EQ(std::string(messageMesh.sentText), text.substr(0, 192));
}

TEST_F(MeshMessagesTest, NullTextIsNotSent) {
    ASSERT_TRUE(messageMesh.prepareNamed("#Public"));
    EXPECT_FALSE(messageMesh.send(nullptr));
    EXPECT_EQ(the_mesh.sendCount, 0u);
}

TEST_F(MeshMessagesTest, ChannelSlotsAreCutAndBounded) {
    const std::string longName(40, 'n');
    messageMesh.setChannel(2, longName.c_str());
    messageMesh.setChannel(3, nullptr);
    messageMesh.setChannel(8, "#ignored");
    EXPECT_EQ(std::string(messageMesh.channelSlots[2]), longName.substr(0, 31));
    EXPECT_STREQ(messageMesh.channelSlots[3], "");
    EXPECT_STREQ(messageMesh.channelSlots[7], "#bot");

    messageMesh.prepareNamed(longName.substr(0, 31).c_str());
    messageMesh.restoreDefaultChannels();
    EXPECT_STREQ(messageMesh.channelSlots[2], "#Varnel");
    EXPECT_STREQ(messageMesh.channelSlots[3], "#trafic");
    EXPECT_EQ(messageMesh.preparedIndex, 2) << "restoring names does not touch the lookup";
}

struct StoreCase {
    const char* label;
    const char* sender;
    const char* text;
    std::string expectedSender;
    std::string expectedText;
};

TEST_F(MeshMessagesTest, InboxKeepsPrintableAsciiCutToItsFields) {
    const std::string longText(100, 't');
    const std::string longSender(30, 's');
    const StoreCase cases[] = {
        {"umlaut bytes", "Löwe", "Grüße", "L??we", "Gr????e"},
        {"nulls", nullptr, nullptr, "", ""},
        {"empty", "", "", "", ""},
        {"controls and delete", "a\tb", "x\x7fy\n", "a?b", "x?y?"},
        {"printable edges", " ~", "~ ", " ~", "~ "},
        {"invalid UTF-8", "\xff", "\xc3(\x80", "?", "?(?"},
        {"long text", "A", longText.c_str(), "A", longText.substr(0, 84)},
        {"long sender", longSender.c_str(), "x", longSender.substr(0, 21), "x"},
    };
    for (const StoreCase& c : cases) {
        messages = MessageInbox{};
        messages.store(c.sender, c.text);
        EXPECT_EQ(std::string(messages.slots[0].sender), c.expectedSender) << c.label;
        EXPECT_EQ(std::string(messages.slots[0].text), c.expectedText) << c.label;
    }
}

TEST_F(MeshMessagesTest, InboxHoldsTheEightNewest) {
    for (int i = 0; i < 10; ++i) messages.store("N", std::to_string(i).c_str());
    EXPECT_EQ(messages.count, 8);
    EXPECT_EQ(messages.next, 2);
    EXPECT_STREQ(messages.slots[1].text, "9");
    EXPECT_STREQ(messages.slots[2].text, "2");
}

TEST_F(MeshMessagesTest, ResetRestoresEveryStore) {
    messageMesh.setChannel(0, "");
    messageMesh.failSends = true;
    messages.store("A", "B");
    messages.viewState[1] = 5;
    the_mesh.sendCount = 3;
    resetMeshMessages();
    EXPECT_STREQ(messageMesh.channelSlots[0], "#Public");
    EXPECT_FALSE(messageMesh.failSends);
    EXPECT_EQ(messageMesh.preparedIndex, -1);
    EXPECT_EQ(messages.count, 0);
    EXPECT_EQ(messages.viewState[1], 0u);
    EXPECT_EQ(the_mesh.sendCount, 0u);
}

}  // namespace
