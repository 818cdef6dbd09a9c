#include <gtest/gtest.h>

#include "windows/CreditLineClock.h"

namespace {

TEST(CreditLineClock, FirstReadIsTheClockItself) {
    CreditLineClock clock;
    EXPECT_EQ(clock.NowAt(12345), 12345u);
}

TEST(CreditLineClock, AStallIsCaughtUpFiftyMillisecondsAtATime) {
    CreditLineClock clock;
    EXPECT_EQ(clock.NowAt(1000), 1000u);
    EXPECT_EQ(clock.NowAt(1030), 1030u);  // small steps pass as they are
    // A 300 ms stall: +50 per read until the clock is reached.
    const uint32_t expected[] = {1080, 1130, 1180, 1230, 1280, 1330, 1330};
    for (uint32_t want : expected) EXPECT_EQ(clock.NowAt(1330), want);
}

TEST(CreditLineClock, StepsAcrossTheWrapAndNeverRunsBackwardsPastTheClock) {
    CreditLineClock clock;
    EXPECT_EQ(clock.NowAt(0xFFFFFFF0u), 0xFFFFFFF0u);
    EXPECT_EQ(clock.NowAt(0x00000100u), 0x00000022u);  // capped to +50 across the wrap
    EXPECT_EQ(clock.NowAt(0x00000010u), 0x00000010u);  // a clock behind the last value is taken as it is
}

}  // namespace
