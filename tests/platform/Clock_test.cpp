#include "platform/Clock.h"

#include <chrono>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The manual clock for one test, real time again after it.
struct ManualClock {
    ManualClock() { SetManualClock(true); }
    ~ManualClock() {
        SetManualClock(false);
        SetTimeMsOffsetForTest(0);
    }
};

}  // namespace

// The millisecond clock and the counter move together, in their own units:
// the counter's reading around the clock's shows the clock's step in
// milliseconds, however long the machine keeps the thread asleep.
TEST(Clock, MillisecondClockAdvancesAcrossSleep) {
    int64_t p0 = PerfCounter();
    uint32_t a = TimeMs();
    SleepMs(20);
    uint32_t b = TimeMs();
    int64_t p1 = PerfCounter();
    // Unsigned difference: correct across the 32-bit wrap too.
    uint32_t step = b - a;
    // A lower bound only: a busy machine makes the sleep longer, never shorter.
    EXPECT_GE(step, 15u);
    EXPECT_LE(static_cast<int64_t>(step), (p1 - p0) / 1000000 + 1);
}

TEST(Clock, ManualClockMovesOnlyWhenAdvanced) {
    EXPECT_FALSE(IsManualClock());
    ManualClock manual;
    EXPECT_TRUE(IsManualClock());
    const uint32_t a = TimeMs();
    const int64_t p = PerfCounter();
    SleepMs(5);
    EXPECT_EQ(TimeMs(), a);
    EXPECT_EQ(PerfCounter(), p);
    const struct {
        uint32_t advance;
        uint32_t totalMs;
    } steps[] = {{0, 0}, {1, 1}, {20, 21}, {979, 1000}, {100000, 101000}};
    for (const auto& s : steps) {
        AdvanceManualClock(s.advance);
        EXPECT_EQ(TimeMs() - a, s.totalMs);
        EXPECT_EQ(PerfCounter() - p, int64_t(s.totalMs) * 1000000);
    }
}

TEST(Clock, MillisecondClockWrapsAt32Bits) {
    ManualClock manual;
    // The clock stands still, so the wrap can be put exactly 16 ms ahead.
    SetTimeMsOffsetForTest(0);
    SetTimeMsOffsetForTest(0xFFFFFFF0u - TimeMs());
    const uint32_t before = TimeMs();
    EXPECT_EQ(before, 0xFFFFFFF0u);
    AdvanceManualClock(40);
    const uint32_t after = TimeMs();
    EXPECT_EQ(after, 24u);  // wrapped
    EXPECT_EQ(static_cast<uint32_t>(after - before), 40u);
}

TEST(Clock, HighResolutionCounterIsMonotonicInNanoseconds) {
    EXPECT_EQ(PerfFrequency(), 1000000000LL);
    int64_t a = PerfCounter();
    SleepUs(2000);
    int64_t b = PerfCounter();
    // A lower bound only: a busy machine makes the sleep longer, never shorter.
    EXPECT_GE(b - a, 1500000);
    EXPECT_GT(TickCount(), 0u);
}

TEST(Clock, MulDivTable) {
    struct Case {
        int32_t a, b, c, expected;
    };
    const Case cases[] = {
        {10, 3, 4, 8},           // 7.5 rounds away from zero
        {-10, 3, 4, -8},
        {10, -3, -4, 8},
        {7, 1, 2, 4},
        {1000000000, 1000, 1000000, 1000000},  // product needs 64 bits
        {1, 1, 0, -1},           // division by zero
        {std::numeric_limits<int32_t>::max(), 2, 1, -1},  // does not fit
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Clock, MulDiv64KeepsTheFullProduct) {
    // A minute of nanoseconds scaled to microseconds.
    EXPECT_EQ(MulDiv64(60'000'000'000LL, 1'000'000, 1'000'000'000LL), 60'000'000LL);
    EXPECT_EQ(MulDiv64(INT64_MAX, 4, 2), INT64_MAX);
    EXPECT_EQ(MulDiv64(5, 5, 0), 0);
}
