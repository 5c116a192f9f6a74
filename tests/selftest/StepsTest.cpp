/*
 * Pins two helpers the self-test relies on: finding a page's index by name and turning a raw frame
 * into a hex digest. Page names must match exactly, and a miss is an exception that carries the
 * requested name. The digests are compared with fixed texts, so a change in the result for the
 * same bytes fails here.
 */
#include "selftest/FrameDigest.h"
#include "selftest/Steps.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

TEST(SelfTestPage, FindsPagesByExactName) {
    struct Case {
        const char* name;
        int index;
    };
    const Case cases[] = {{"Home", 0}, {"Live Radio / GPS", 2}, {"Messages", 6}, {"Radio", 8}, {"Discovery", 12}};
    for (const Case& c : cases) EXPECT_EQ(selftest::page(c.name), c.index) << c.name;
}

TEST(SelfTestPage, UnknownNameFailsTheRun) {
    // Near misses count as unknown: other case, a trailing space and the empty name.
    for (const char* name : {"Nope", "radio", "Radio ", ""}) {
        try {
            selftest::page(name);
            ADD_FAILURE() << "found a page named '" << name << "'";
        } catch (const std::runtime_error& failure) {
            EXPECT_EQ(std::string(failure.what()), std::string("Missing page: ") + name);
        }
    }
}

TEST(SelfTestFrameDigest, IsLowerCaseHexOfTheRawFrame) {
    std::array<uint8_t, selftest::frameBytes> frame{};
    EXPECT_EQ(selftest::frameDigestHex(frame.data()), "5f70bf18a086007016e948b04aed3b82103a36bea41755b6cddfaf10ace3c6ef");
    // The cast wraps, so byte 256 is 0 again and the pattern repeats every 256 bytes.
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(selftest::frameDigestHex(frame.data()), "785b0751fc2c53dc14a4ce3d800e69ef9ce1009eb327ccf458afe09c242c26c9");
}

}  // namespace
