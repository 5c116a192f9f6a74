#include "device/display/DesktopDisplay.h"
#include "device/keylock/LockScreen.h"
#include "tests/support/PixelRegion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using kibbus::KeyLock;

namespace {

const std::vector<std::string> body = {
    "##########.", "#........#.", "#........#.", "#...##...#.", "#...##...#.", "#........#.", "##########.",
};

std::vector<std::string> padlock(std::vector<std::string> shackle) {
    shackle.insert(shackle.end(), body.begin(), body.end());
    return shackle;
}

const std::vector<std::string> padlockFrames[] = {
    padlock({"..#####....", "..######...", "..##..##...", "..##..##...", "..##..##...", "..##..##..."}),
    padlock({"...#######.", "...########", "..##.....##", "..##.......", "..##.......", "..##......."}),
    padlock({"...#######.", "...########", ".........##", "...........", "..##.......", "..##......."}),
};

// The padlock with a dark margin around it, so stray pixels near it fail too.
std::string padlockArea(const uint8_t* pages) { return pixel_art::region(pages, 55, 18, 19, 21); }

std::string expectedPadlockArea(int frame) {
    uint8_t pages[1024] = {};
    if (frame >= 0) pixel_art::plotArt(pages, 59, 22, padlockFrames[frame]);
    return padlockArea(pages);
}

}  // namespace

TEST(PixelLock, DrawsEachFrameAtItsCorner) {
    for (unsigned frame = 0; frame < 3; ++frame) {
        DesktopDisplay display;
        display.startFrame(0);
        kibbus::pixelLock(display, 59, 22, frame);
        EXPECT_EQ(padlockArea(display.pixels), expectedPadlockArea(static_cast<int>(frame))) << "frame " << frame;
        EXPECT_EQ(pixel_art::litCount(display.pixels, 0, 0, 128, 64), pixel_art::litCount(display.pixels, 59, 22, 11, 13))
            << "frame " << frame;
    }
}

TEST(LockScreen, ShowsPadlockAndTextsForEachPhase) {
    struct Case {
        uint8_t phase;
        uint32_t elapsed;
        int frame;  // -1: no padlock
        bool locking;
        uint32_t refresh;
    };
    const Case cases[] = {
        {KeyLock::Closing, 0, 2, true, 100},    {KeyLock::Closing, 149, 2, true, 100},
        {KeyLock::Closing, 150, 1, true, 100},  {KeyLock::Closing, 299, 1, true, 100},
        {KeyLock::Closing, 300, 0, true, 100},  {KeyLock::Closing, 449, 0, true, 100},
        {KeyLock::Locked, 0, 0, true, 1000},    {KeyLock::Locked, 86400000, 0, true, 1000},
        {KeyLock::Opening, 0, 0, false, 100},   {KeyLock::Opening, 99, 0, false, 100},
        {KeyLock::Opening, 100, 1, false, 100}, {KeyLock::Opening, 199, 1, false, 100},
        {KeyLock::Opening, 200, 2, false, 100}, {KeyLock::Opening, 299, 2, false, 100},
        {KeyLock::Open, 0, -1, false, 100},     {KeyLock::Open, 399, -1, false, 100},
    };
    // The phase start just before the wrap makes the elapsed time cross it.
    for (uint32_t phaseSince : {20000u, 0xFFFFFF00u}) {
        for (const Case& c : cases) {
            KeyLock lock;
            lock.phase = c.phase;
            lock.phaseSince = phaseSince;
            DesktopDisplay display;
            display.startFrame(0);
            const uint32_t refresh = kibbus::renderClassicLock(display, lock, "Varnel", phaseSince + c.elapsed);

            // Centred by hand: n characters of 6 pixels about x = 64.
            DesktopDisplay expected;
            expected.startFrame(0);
            expected.setCursor(46, 0);
            expected.print("Varnel");
            expected.setCursor(c.locking ? 31 : 25, 45);
            expected.print(c.locking ? "KEYS LOCKED" : "KEYS UNLOCKED");
            expected.setCursor(c.locking ? 13 : 7, 56);
            expected.print(c.locking ? "3x MENU TO UNLOCK" : "Zurueck zur Ansicht");
            if (c.frame >= 0) pixel_art::plotArt(expected.pixels, 59, 22, padlockFrames[c.frame]);

            SCOPED_TRACE(testing::Message() << "phase " << int(c.phase) << " elapsed " << c.elapsed << " since "
                                            << phaseSince);
            EXPECT_EQ(padlockArea(display.pixels), expectedPadlockArea(c.frame));
            EXPECT_EQ(std::memcmp(display.pixels, expected.pixels, sizeof display.pixels), 0)
                << pixel_art::region(display.pixels, 0, 0, 128, 64);
            EXPECT_EQ(refresh, c.refresh);
            EXPECT_EQ(display.textOverflowCount, 0u);
        }
    }
}

TEST(LockScreen, TitleIsTheGivenName) {
    KeyLock lock;
    lock.phase = KeyLock::Locked;
    DesktopDisplay display;
    display.startFrame(0);
    kibbus::renderClassicLock(display, lock, "ABCD", 0);
    DesktopDisplay expected;
    expected.startFrame(0);
    expected.setCursor(52, 0);
    expected.print("ABCD");
    EXPECT_EQ(pixel_art::region(display.pixels, 0, 0, 128, 8), pixel_art::region(expected.pixels, 0, 0, 128, 8));
}
