#include "device/display/DesktopDisplay.h"
#include "device/hal/Clock.h"
#include "device/screens/BrandAnimation.h"
#include "device/screens/SplashScreen.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

bool sameFrame(const DesktopDisplay& a, const DesktopDisplay& b) {
    return std::memcmp(a.pixels, b.pixels, sizeof a.pixels) == 0;
}

}  // namespace

TEST(SplashScreen, PlaysTheAnimationFromItsFirstFrame) {
    struct Case {
        uint32_t elapsed;
        uint16_t animationTime;
    };
    const Case cases[] = {{0, 0},       {99, 99},     {100, 100},   {1000, 1000},
                          {2499, 2499}, {2500, 2500}, {5000, 2500}, {70000, 2500}};
    // The second start lies just before the wrap of the millisecond counter.
    for (uint32_t start : {10000u, 0xFFFFFF00u}) {
        for (const Case& c : cases) {
            UITaskState task;
            SplashScreen splash(&task);
            simMillis = start;
            DesktopDisplay display;
            display.startFrame(0);
            splash.render(display);
            simMillis = start + c.elapsed;
            display.startFrame(0);
            EXPECT_EQ(splash.render(display), 100);

            DesktopDisplay expected;
            expected.startFrame(0);
            varnel::render(expected, c.animationTime);
            EXPECT_TRUE(sameFrame(display, expected)) << "elapsed " << c.elapsed << " start " << start;
        }
    }
}

TEST(SplashScreen, RequestsHomeFrom2500msAfterTheFirstFrame) {
    UITaskState task;
    SplashScreen splash(&task);
    simMillis = 5000;
    splash.poll();
    simMillis = 9000;  // current for a while before it is drawn: the run time has not begun
    DesktopDisplay display;
    display.startFrame(0);
    splash.render(display);
    simMillis = 9000 + 2499;
    splash.poll();
    EXPECT_EQ(task.homeRequested, 0);
    simMillis = 9000 + 2500;
    splash.poll();
    EXPECT_EQ(task.homeRequested, 1);
}

TEST(SplashScreen, NeverRenderedNeverEnds) {
    UITaskState task;
    SplashScreen splash(&task);
    for (uint32_t now : {0u, 2500u, 100000u, 0xFFFFFFFFu}) {
        simMillis = now;
        splash.poll();
        EXPECT_EQ(task.homeRequested, 0) << "at " << now;
    }
}
