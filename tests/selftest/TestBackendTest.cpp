#include "selftest/TestBackend.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SelfTestBackend, FindsTheFirstSlotByNameIgnoringHashAndCase) {
    struct Case {
        const char* requested;
        bool found;
        const char* prepared;
    };
    // One leading hash is optional and case is ignored, but the rest must match in full, so a
    // shorter or longer name fails. The prepared name has the slot's spelling, not the request's:
    // public gives #Public.
    const Case cases[] = {
        {"public", true, "#Public"}, {"#PUBLIC", true, "#Public"}, {"Public", true, "#Public"},
        {"#bot", true, "#bot"},      {"#Publi", false, ""},        {"#Public2", false, ""},
        {"##Public", false, ""},     {"", false, ""},              {nullptr, false, ""},
    };
    for (const Case& c : cases) {
        selftest::Backend backend = selftest::reversedSlotBackend();
        const char* shown = c.requested ? c.requested : "(null)";
        EXPECT_EQ(backend.prepareNamed(c.requested), c.found) << shown;
        EXPECT_STREQ(backend.preparedName, c.prepared) << shown;
    }
}

TEST(SelfTestBackend, FailedLookupKeepsThePreviousChannel) {
    selftest::Backend backend = selftest::reversedSlotBackend();
    ASSERT_TRUE(backend.prepareNamed("test"));
    EXPECT_FALSE(backend.prepareNamed("#missing"));
    EXPECT_STREQ(backend.preparedName, "#Test");
}

TEST(SelfTestBackend, SendKeepsTheExactBytesCutTo63) {
    selftest::Backend backend = selftest::reversedSlotBackend();
    ASSERT_TRUE(backend.send("Wie geht’s?"));
    // The apostrophe is three bytes in UTF-8, so this text has 13 bytes for 11 characters and must
    // arrive unchanged.
    EXPECT_EQ(std::string(backend.sentText), "Wie geht\xE2\x80\x99s?");
    EXPECT_EQ(backend.sendCount, 1u);

    // A text that is too long is cut, not refused: the call still succeeds and counts, with 63 of
    // 100 bytes kept.
    ASSERT_TRUE(backend.send(std::string(100, 'x').c_str()));
    EXPECT_EQ(std::string(backend.sentText), std::string(63, 'x'));
    EXPECT_EQ(backend.sendCount, 2u);
}

TEST(SelfTestBackend, FailingBackendCountsNothing) {
    selftest::Backend backend = selftest::reversedSlotBackend();
    backend.failSends = true;
    EXPECT_FALSE(backend.send("Ping"));
    EXPECT_EQ(backend.sendCount, 0u);
    EXPECT_STREQ(backend.sentText, "");
}

}  // namespace
