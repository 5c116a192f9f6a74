#include "simulator/FrontEndSession.h"

#include <gtest/gtest.h>

namespace {

TEST(FrontEndSession, HandsOverWholeMillisecondsAndCarriesTheRest) {
    FrontEndSession<double> session(1.0);
    session.restart(100.0);
    struct Step {
        double now;
        uint32_t taken;
    };
    // Fractions add up across ticks, time going back hands over nothing, a restart drops the gap.
    const Step steps[] = {{100.4, 0}, {101.7, 1}, {102.1, 1}, {101.0, 0}, {105.0, 3}};
    for (const Step& step : steps) EXPECT_EQ(session.takeTime(step.now), step.taken) << step.now;
    session.restartClock(500.25);
    EXPECT_EQ(session.takeTime(501.0), 0u);
    EXPECT_EQ(session.takeTime(501.25), 1u);
}

TEST(FrontEndSession, PaintsAtTheRefreshRateOnly) {
    FrontEndSession<int64_t> session(nanosecondsPerMillisecond);
    session.restart(0);
    EXPECT_FALSE(session.paintDue(10 * nanosecondsPerMillisecond, 60));
    EXPECT_TRUE(session.paintDue(17 * nanosecondsPerMillisecond, 60));
    EXPECT_FALSE(session.paintDue(30 * nanosecondsPerMillisecond, 60));  // counted from the last paint
    EXPECT_FALSE(session.paintDue(70 * nanosecondsPerMillisecond, 15));
    EXPECT_TRUE(session.paintDue(84 * nanosecondsPerMillisecond, 15));
}

TEST(FrontEndSession, AFrameIsShownOnceUntilAPixelChangesOrItIsForgotten) {
    FrontEndSession<int64_t> session(nanosecondsPerMillisecond);
    frame::Frame lit;
    lit.fill(0xFF);  // also the frame a session starts from: the first one shows all the same
    EXPECT_TRUE(session.frameChanged(lit.data()));
    EXPECT_FALSE(session.frameChanged(lit.data()));
    lit[1023] = 0x7F;
    EXPECT_TRUE(session.frameChanged(lit.data()));
    EXPECT_EQ(session.lastFrame.pixels, lit);
    session.forgetFrame();
    EXPECT_TRUE(session.frameChanged(lit.data()));
}

}  // namespace
