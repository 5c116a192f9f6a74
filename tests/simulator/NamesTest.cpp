/*
 * Checks the tables that translate between words and the simulator's keys, events, pages, screens
 * and lock phases. Where a table works both ways, the tests go there and back. Unknown input must
 * come back as an empty optional or a null pointer, not as some default. The last test covers the
 * suggestion offered for a mistyped word.
 */
#include "simulator/Names.h"

#include "device/screens/UIScreen.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Names, KeysMapToTheDeviceCodesAndBack) {
    struct Case {
        const char* name;
        char deviceCode;
    };
    const Case cases[] = {{"up", keyUp},       {"down", keyDown},   {"left", keyLeft},
                          {"right", keyRight}, {"enter", keyEnter}, {"menu", keyBack}};
    for (const Case& c : cases) {
        // char may be signed, so the code is made unsigned before it is compared and passed back.
        const auto code = static_cast<uint8_t>(c.deviceCode);
        EXPECT_EQ(names::keyCode(c.name), code) << c.name;
        EXPECT_STREQ(names::keyName(code), c.name) << c.name;
    }
    // A key name added without a case above fails here.
    EXPECT_EQ(names::keyNames().size(), std::size(cases));
    EXPECT_EQ(names::keyCode("Enter"), std::nullopt);
    EXPECT_EQ(names::keyName(0), nullptr);
}

TEST(Names, EveryEventHasOneNameInTheFacadeOrder) {
    const std::vector<std::string> all = names::eventNames();
    // Must hold before the loop, which indexes the names by event number.
    ASSERT_EQ(all.size(), size_t(names::eventCount));
    for (int i = 0; i < names::eventCount; ++i) {
        const auto event = static_cast<Simulator::Event>(i);
        EXPECT_EQ(all[i], names::eventName(event));
        // The way back also shows that names are unique: if two events shared one, at least one of
        // them would come back as the other.
        EXPECT_EQ(names::eventNamed(all[i]), event) << all[i];
    }
    EXPECT_EQ(names::eventNamed("long-reply-part-1"), Simulator::LongReplyPart1);
    EXPECT_EQ(names::eventNamed("quiet-five-minutes"), Simulator::QuietFiveMinutes);
    EXPECT_EQ(names::eventNamed("RxPacket"), std::nullopt);
}

TEST(Names, PagesByMenuNameInAnyCaseOrByNumber) {
    struct Case {
        const char* word;
        std::optional<int> page;
    };
    // Full names match in any case, but part of a name doesn't. Numbers must be plain and in
    // range: 12 is the last page, 13 is past it, and 007 is refused for its leading zeros.
    const Case cases[] = {
        {"Home", 0},         {"timezone", 1}, {"LIVE RADIO / GPS", 2}, {"Discovery", 12}, {"0", 0},
        {"12", 12},          {"13", std::nullopt}, {"-1", std::nullopt}, {"", std::nullopt},
        {"007", std::nullopt}, {"Live Radio", std::nullopt}, {"Unknown", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(names::pageNamed(c.word), c.page) << c.word;
    EXPECT_EQ(names::pageNames().size(), size_t(Simulator::pageCount()));
}

TEST(Names, ScreenAndLockPhaseWords) {
    Simulator simulator;
    EXPECT_STREQ(names::screenName(simulator), "home");
    simulator.showPreview();
    EXPECT_STREQ(names::screenName(simulator), "preview");
    simulator.showSplash();
    EXPECT_STREQ(names::screenName(simulator), "splash");
    EXPECT_STREQ(names::lockPhaseName(0), "unlocked");
    EXPECT_STREQ(names::lockPhaseName(4), "open");
    // The phases run from 0 to 4, so 5 is the first number without a name.
    EXPECT_EQ(names::lockPhaseName(5), nullptr);
    EXPECT_EQ(names::lockPhaseNames().size(), 5u);
}

TEST(Names, NearestSuggestsOnlyCloseNames) {
    struct Case {
        const char* word;
        std::vector<std::string> candidates;
        const char* suggestion;
    };
    // A missing letter or two swapped ones still find the name, and case is ignored: ENTR gives
    // enter. The answer keeps the candidate's spelling, as in Timezone. Short words need more
    // care: ab differs from up in both letters and gets no suggestion.
    const Case cases[] = {
        {"rx-paket", names::eventNames(), "rx-packet"},
        {"gps-nofix", names::eventNames(), "gps-no-fix"},
        {"rx-pakcet", names::eventNames(), "rx-packet"},
        {"ab", names::keyNames(), ""},
        {"ENTR", names::keyNames(), "enter"},
        {"timezon", names::pageNames(), "Timezone"},
        {"xyz", names::keyNames(), ""},
        {"", names::keyNames(), ""},
        {"anything", {}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(names::nearest(c.word, c.candidates), c.suggestion) << c.word;
}

}  // namespace
